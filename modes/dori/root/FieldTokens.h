// FieldTokens: a fixed-size text field of a stage record cut at its separators without allocating, and the reading of a "key=value" token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/util/CTextSplitter.h"

template <size_t N>
class FieldTokens {
 public:
  // The field need not end inside itself: it is read up to its size.
  FieldTokens(const char (&field)[N], const char* separators) {
    char bounded[N + 1] = {};
    std::memcpy(bounded, field, N);
    splitter_.SetTextBuf(copy_, bounded, work_, sizeof copy_, sizeof work_);
    count_ = splitter_.Split(separators);
  }
  FieldTokens(const FieldTokens&) = delete;
  FieldTokens& operator=(const FieldTokens&) = delete;

  // 0 for an empty field.
  int Count() const { return count_; }
  // Token i, or null past the last.
  const char* Token(int i) const { return splitter_.GetToken(i); }

 private:
  char copy_[N + 1] = {};
  char work_[N + 1] = {};
  CTextSplitter splitter_;
  int count_ = 0;
};

// The value of `key` when the token starts with it (a key counts only there):
// its decimal number, held within int32. False for a token of another key.
bool ReadKeyValue(const char* token, const char* key, int32_t* value);
// The decimal number at the start of a text, held within int32 (0 when none).
int32_t ReadClampedNumber(const char* text);
