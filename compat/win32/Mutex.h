// A mutex object as the game uses it: owned by one thread at a time, re-entrant for its owner, found again by name.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "compat/win32/Waitable.h"

namespace compat::win32 {

class Mutex final : public Waitable {
 public:
  // Opens the mutex called `name`, creating it when no handle to it is open;
  // every handle to one name shares one lock. An empty name makes a private mutex.
  // With `initialOwner` the calling thread takes it at once.
  static std::shared_ptr<Mutex> Create(const std::string& name, bool initialOwner = false);

  // Takes the mutex (again, when the caller already owns it).
  WaitResult Wait(uint32_t milliseconds) override;
  // Gives one level of ownership back; false when the caller does not own it.
  bool Release();

  const std::string& Name() const { return name_; }

  // Public for make_shared; use Create.
  explicit Mutex(std::string name) : name_(std::move(name)) {}
  ~Mutex() override;

 private:
  const std::string name_;
  std::mutex lock_;
  std::condition_variable released_;
  std::thread::id owner_;
  uint32_t depth_ = 0;
};

// The handle form of Mutex::Release.
inline bool ReleaseMutex(Mutex& mutex) { return mutex.Release(); }

}  // namespace compat::win32
