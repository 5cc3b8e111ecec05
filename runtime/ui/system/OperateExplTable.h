// The button guide's 65 predefined layouts: per kind, eight entries of row, button bits and text id.
#pragma once

#include <cstdint>

namespace guide {

struct Entry {
  int32_t row;    // 0 the bottom row, 1 the one above it
  uint32_t bits;  // the buttons shown before the text
  int32_t text;   // a text table index; 0 or below: no entry; kBuiltInText and above: built in
};

inline constexpr int kKinds = 65;
inline constexpr int kEntries = 8;
// The double right-pointing angle bracket, as a one-character game text.
inline constexpr int32_t kBuiltInText = 65536;
inline constexpr const char* kAngleBracketText = "\x81\xE2";

// Entries of kind 0-64 in order; unused entries are zero, as are all of any other kind.
const Entry (&Layout(int kind))[kEntries];

// The buttons a guide may show, in drawing order within an item.
inline constexpr uint32_t kDirectionBits = 0xF00;
inline constexpr uint32_t kKnownBits = 0x7FFF;

}  // namespace guide
