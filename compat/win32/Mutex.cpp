// Named, re-entrant, thread-owned mutexes; the name table holds weak references so the last closed handle frees the lock.
#include "compat/win32/Mutex.h"

#include <chrono>
#include <map>

namespace compat::win32 {
namespace {

std::mutex g_namesLock;
std::map<std::string, std::weak_ptr<Mutex>, std::less<>>& Names() {
  static auto* names = new std::map<std::string, std::weak_ptr<Mutex>, std::less<>>();
  return *names;
}

}  // namespace

std::shared_ptr<Mutex> Mutex::Create(const std::string& name, bool initialOwner) {
  std::shared_ptr<Mutex> mutex;
  if (name.empty()) {
    mutex = std::make_shared<Mutex>(name);
  } else {
    std::lock_guard lock(g_namesLock);
    auto& slot = Names()[name];
    mutex = slot.lock();
    if (!mutex) {
      mutex = std::make_shared<Mutex>(name);
      slot = mutex;
    }
  }
  if (initialOwner) {
    mutex->Wait(kInfinite);
  }
  return mutex;
}

Mutex::~Mutex() {
  if (name_.empty()) {
    return;
  }
  // Closing the last handle, even of a mutex still owned, just forgets it:
  // nothing waits on it any more.
  std::lock_guard lock(g_namesLock);
  auto found = Names().find(name_);
  if (found != Names().end() && found->second.expired()) {
    Names().erase(found);
  }
}

WaitResult Mutex::Wait(uint32_t milliseconds) {
  const auto self = std::this_thread::get_id();
  std::unique_lock lock(lock_);
  if (depth_ > 0 && owner_ == self) {
    ++depth_;
    return WaitResult::Signaled;
  }
  const auto isFree = [this] { return depth_ == 0; };
  if (milliseconds == kInfinite) {
    released_.wait(lock, isFree);
  } else if (!released_.wait_for(lock, std::chrono::milliseconds(milliseconds), isFree)) {
    return WaitResult::TimedOut;
  }
  owner_ = self;
  depth_ = 1;
  return WaitResult::Signaled;
}

bool Mutex::Release() {
  {
    std::lock_guard lock(lock_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) {
      return false;
    }
    if (--depth_ > 0) {
      return true;
    }
    owner_ = std::thread::id();
  }
  released_.notify_one();
  return true;
}

}  // namespace compat::win32
