// The 256 key bytes both input sources keep: 0x80 while a key is down, 0x01 while a lock key is on; safe to touch from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace compat::input {

class KeyboardState {
 public:
  void SetDown(int virtualKey, bool down) { SetBit(virtualKey, 0x80, down); }
  void SetToggle(int virtualKey, bool on) { SetBit(virtualKey, 0x01, on); }
  void ReleaseAll() {
    std::lock_guard lock(lock_);
    for (auto& key : keys_) {
      key = static_cast<uint8_t>(key & ~0x80);
    }
  }
  // 0x8000 while down, like the asynchronous key state.
  int16_t Async(int virtualKey) const {
    if (virtualKey < 0 || virtualKey >= 256) {
      return 0;
    }
    std::lock_guard lock(lock_);
    return (keys_[static_cast<size_t>(virtualKey)] & 0x80) != 0 ? static_cast<int16_t>(0x8000) : 0;
  }
  void CopyTo(uint8_t keys[256]) const {
    std::lock_guard lock(lock_);
    for (size_t i = 0; i < keys_.size(); ++i) {
      keys[i] = keys_[i];
    }
  }

 private:
  void SetBit(int virtualKey, uint8_t bit, bool set) {
    if (virtualKey < 0 || virtualKey >= 256) {
      return;
    }
    std::lock_guard lock(lock_);
    auto& key = keys_[static_cast<size_t>(virtualKey)];
    key = static_cast<uint8_t>(set ? (key | bit) : (key & ~bit));
  }

  mutable std::mutex lock_;
  std::array<uint8_t, 256> keys_{};
};

}  // namespace compat::input
