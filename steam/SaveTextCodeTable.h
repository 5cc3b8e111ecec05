// The save descriptions' character table: each Shift-JIS code the game's save texts use, with its UTF-8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct SaveTextCode {
  uint32_t shiftJis;  // one byte, or lead << 8 | trail
  uint32_t utf8;      // the character's UTF-8 bytes, most significant first
};

inline constexpr size_t kSaveTextCodeCount = 397;
extern const SaveTextCode kSaveTextCodes[kSaveTextCodeCount];
