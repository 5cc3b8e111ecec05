// ruk::PollFuncBase and ruk::PollFunc<T>: a module's member function registered to run in place of a phase handler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/Core.h"

namespace ruk {

// Results of phase handlers and poll functions.
enum PollResult : int {
  kPollNotYet = 0,  // stay, try again at the next poll (any value other than 1-3 means this)
  kPollAgain = 1,   // run the machine again at once; only after changing the phase or subphase
  kPollFailed = 2,
  kPollDone = 3,
};

class PollFuncBase : public Core {
 public:
  PollFuncBase();
  ~PollFuncBase() override;
  PollFuncBase(const PollFuncBase&) = delete;
  PollFuncBase& operator=(const PollFuncBase&) = delete;

  using Core::operator new;
  using Core::operator delete;
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;

  // The poll argument counts the milliseconds since the previous poll.
  virtual int Call(int32_t* elapsed);
};

template <typename T>
class PollFunc : public PollFuncBase {
 public:
  using Function = int (T::*)(int32_t*);

  PollFunc(T* object, Function function) : object_(object), function_(function) {}

  int Call(int32_t* elapsed) override {
    if (!object_ || !function_) return kPollFailed;
    return (object_->*function_)(elapsed);
  }

 private:
  T* object_;
  Function function_;
};

}  // namespace ruk
