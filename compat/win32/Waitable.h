// What a thread can wait on (events and mutexes), with the time-out rules of the original wait call.
#pragma once

#include <cstdint>

namespace compat::win32 {

// A time-out that never ends.
inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

enum class WaitResult { Signaled, TimedOut };

class Waitable {
 public:
  virtual ~Waitable() = default;
  // Waits up to `milliseconds` of wall time (0 polls, kInfinite waits for ever).
  virtual WaitResult Wait(uint32_t milliseconds) = 0;
};

inline WaitResult WaitForSingleObject(Waitable& object, uint32_t milliseconds) {
  return object.Wait(milliseconds);
}

}  // namespace compat::win32
