// An event object: manual reset (stays set until reset) or auto reset (one waiter takes it).
#pragma once

#include <condition_variable>
#include <mutex>

#include "compat/win32/Waitable.h"

namespace compat::win32 {

class Event final : public Waitable {
 public:
  Event(bool manualReset, bool initiallySet);

  void Set();
  void Reset();
  // True when set; does not consume an auto-reset event.
  bool IsSet() const;

  // A successful wait on an auto-reset event clears it.
  WaitResult Wait(uint32_t milliseconds) override;

 private:
  const bool manualReset_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool set_;
};

}  // namespace compat::win32
