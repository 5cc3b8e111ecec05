// The keys tests press: the logical keys the scenes read and the keyboard keys the default key table gives them.
#pragma once

#include "compat/input/VirtualKeys.h"

namespace testkeys {

// Logical keys: the index into the key table that scenes ask about.
inline constexpr int kUp = 0;
inline constexpr int kDown = 1;
inline constexpr int kLeft = 2;
inline constexpr int kRight = 3;
inline constexpr int kItem = 4;
inline constexpr int kDecide = 5;
inline constexpr int kCancel = 6;
inline constexpr int kLeaderboard = 9;
inline constexpr int kPause = 11;  // also ends name entry

// Their keyboard keys in the default key table, for scripted input.
inline constexpr int kUpKey = compat::input::kVkUp;
inline constexpr int kDownKey = compat::input::kVkDown;
inline constexpr int kLeftKey = compat::input::kVkLeft;
inline constexpr int kRightKey = compat::input::kVkRight;
inline constexpr int kDecideKey = 'C';
inline constexpr int kCancelKey = 'X';
inline constexpr int kPauseKey = compat::input::kVkReturn;

}  // namespace testkeys
