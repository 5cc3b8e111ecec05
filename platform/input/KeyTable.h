// The keyboard assignment of the 16 logical keys: each key's virtual-key code and its assignment id (pad slot 0-11 or hat direction 12-15).
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kLogicalKeyCount = 16;

// Assignment ids 12-15 name the hat directions.
inline constexpr int32_t kAssignHatUp = 12;
inline constexpr int32_t kAssignHatRight = 13;
inline constexpr int32_t kAssignHatDown = 14;
inline constexpr int32_t kAssignHatLeft = 15;

struct KeyTableEntry {
  uint8_t key;           // virtual-key code
  int32_t assignmentId;  // the number the key configuration shows and stores
};

using KeyTableArray = std::array<KeyTableEntry, kLogicalKeyCount>;

// The defaults: arrows, S C X Z A D, space, Enter, Q E O P.
const KeyTableArray& DefaultKeyTable();

// The process-wide table; the logical key (0-15) is the index.
KeyTableArray& KeyTable();
