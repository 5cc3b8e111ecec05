// Small text helpers.
#include "runtime/util/StringUtil.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

// Helpers on NUL-terminated byte texts that share no state and allocate nothing. They edit the
// caller's buffer, copy into one, or return a pointer into the given text, so a result of
// SkipPrefix or NullIfDash lives only as long as that text. Null texts are handled before anything
// is read.
void StrToUpper(char* text) {
  if (text == nullptr) return;
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

const char* SkipPrefix(const char* text, const char* prefix) {
  if (text == nullptr || prefix == nullptr) return nullptr;
  size_t prefixLength = std::strlen(prefix);
  // Equal lengths are refused too, so a text that is exactly the prefix gives null rather than "",
  // and an empty prefix on an empty text also gives null.
  if (prefixLength >= std::strlen(text)) return nullptr;
  if (prefixLength == 0) return text;
  return std::strncmp(text, prefix, prefixLength) == 0 ? text + prefixLength : nullptr;
}

const char* NullIfDash(const char* text) {
  if (text == nullptr || text[0] == '\0' || std::strcmp(text, "-") == 0) return nullptr;
  return text;
}

void ReplaceString(char* text, const char* pattern, const char* replacement) {
  if (text == nullptr || pattern == nullptr || replacement == nullptr) return;
  size_t patternLength = std::strlen(pattern);
  size_t replacementLength = std::strlen(replacement);
  size_t textLength = std::strlen(text);
  if (patternLength == 0 || replacementLength > patternLength || replacementLength > textLength) return;
  char* at = text;
  while ((at = std::strstr(at, pattern)) != nullptr) {
    // The tail, terminator included, moves left over the part the shorter replacement frees.
    std::memmove(at + replacementLength, at + patternLength, std::strlen(at + patternLength) + 1);
    std::memcpy(at, replacement, replacementLength);
    // Stepping past the replacement keeps it from being matched again: "aaa" with "aa" replaced by
    // "a" becomes "aa", not "a". It also ensures the loop ends when the replacement contains the
    // pattern.
    at += replacementLength;
  }
}

int FindInt32Strided(const void* array, int count, int stride, int32_t value) {
  if (array == nullptr) return -1;
  const auto* bytes = static_cast<const uint8_t*>(array);
  for (int i = 0; i < count; ++i) {
    int32_t entry;
    // Copying the bytes lets the field sit at an unaligned address, and widening i before the
    // multiplication keeps a large offset from overflowing int.
    std::memcpy(&entry, bytes + static_cast<std::ptrdiff_t>(i) * stride, sizeof entry);
    if (entry == value) return i;
  }
  return -1;
}

int32_t ParseInt32(const char* text) {
  if (text == nullptr) return 0;
  // strtoll saturates instead of overflowing; the wrap to 32 bits is modular.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(std::strtoll(text, nullptr, 10))));
}

size_t CopyUtf8(char* out, size_t size, const char* text) {
  if (out == nullptr || size == 0) return 0;
  size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length > size - 1) {
    length = size - 1;
    // Back up over continuation bytes to the start of the character that does
    // not fit whole, and leave it out.
    size_t start = length;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0u) == 0x80u) --start;
    // With two 2-byte characters and size 4, the cut at 3 falls on a continuation byte and moves
    // back to 2, so one whole character is kept.
    length = start;
  }
  // memmove allows out and text to overlap, and the terminator goes in only after the bytes have
  // moved.
  if (length > 0) std::memmove(out, text, length);
  out[length] = '\0';
  return length;
}
