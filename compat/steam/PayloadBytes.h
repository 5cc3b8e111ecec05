// Reading and writing the stand-in's file payloads as records that mirror the bytes, with every length checked.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace compat::steam {

// Takes records off the front of a payload; a record that would run past the end is not taken.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  template <class T>
  bool Take(T& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (Left() < sizeof(T)) {
      return false;
    }
    std::memcpy(&out, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool TakeBytes(size_t count, std::span<const unsigned char>& out) {
    if (Left() < count) {
      return false;
    }
    out = bytes_.subspan(at_, count);
    at_ += count;
    return true;
  }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const unsigned char> bytes_;
  size_t at_ = 0;
};

class PayloadWriter {
 public:
  template <class T>
  void Put(const T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof(T));
  }
  void PutBytes(std::span<const unsigned char> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  std::vector<unsigned char> Take() { return std::move(bytes_); }

 private:
  std::vector<unsigned char> bytes_;
};

// A text into a fixed NUL-terminated field; false when it does not fit or holds a NUL.
template <size_t N>
bool PutText(std::string_view text, char (&field)[N]) {
  if (text.size() >= N || text.find('\0') != std::string_view::npos) {
    return false;
  }
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size());
  return true;
}

// The text of a fixed field; false when the field has no NUL.
template <size_t N>
bool GetText(const char (&field)[N], std::string& out) {
  const void* end = std::memchr(field, '\0', N);
  if (end == nullptr) {
    return false;
  }
  out.assign(field, static_cast<const char*>(end));
  return true;
}

}  // namespace compat::steam
