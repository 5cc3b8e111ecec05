// The text typed since it was last taken, as UTF-8 bytes, kept by both input sources; safe to touch from any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace compat::input {

class TypedText {
 public:
  // Text nobody takes stays bounded: past this many bytes new text is dropped.
  static constexpr size_t kCapacity = 1024;

  void Add(std::string_view text) {
    std::lock_guard lock(lock_);
    const size_t room = kCapacity - pending_.size();
    pending_.append(text.substr(0, room));
  }
  // Moves up to room bytes into out (no terminating zero); the count moved.
  size_t Take(char* out, size_t room) {
    std::lock_guard lock(lock_);
    const size_t count = out != nullptr ? std::min(room, pending_.size()) : 0;
    pending_.copy(out, count);
    pending_.erase(0, count);
    return count;
  }
  void Clear() {
    std::lock_guard lock(lock_);
    pending_.clear();
  }

 private:
  std::mutex lock_;
  std::string pending_;
};

}  // namespace compat::input
