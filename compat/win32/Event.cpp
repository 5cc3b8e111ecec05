// Events over a condition variable.
#include "compat/win32/Event.h"

#include <chrono>

namespace compat::win32 {

// Keeps one flag under a mutex and lets waiters sleep on a condition variable until it is set. The
// reset mode, fixed at construction, decides whether Set wakes one waiter or all and whether a
// successful wait clears the flag.
Event::Event(bool manualReset, bool initiallySet) : manualReset_(manualReset), set_(initiallySet) {}

void Event::Set() {
  {
    std::lock_guard lock(lock_);
    set_ = true;
  }
  if (manualReset_) {
    changed_.notify_all();
  } else {
    changed_.notify_one();
  }
}

void Event::Reset() {
  std::lock_guard lock(lock_);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(lock_);
  return set_;
}

WaitResult Event::Wait(uint32_t milliseconds) {
  std::unique_lock lock(lock_);
  const auto isSet = [this] { return set_; };
  if (milliseconds == kInfinite) {
    changed_.wait(lock, isSet);
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet)) {
    return WaitResult::TimedOut;
  }
  // The lock is still held from the wait, so two waiters can't both take the same Set.
  if (!manualReset_) {
    set_ = false;
  }
  return WaitResult::Signaled;
}

}  // namespace compat::win32
