// The keys tests press: the logical keys the scenes read and the keyboard keys the default key table gives them.
#pragma once

#include "compat/input/VirtualKeys.h"
#include "platform/input/LogicalKeys.h"

namespace testkeys {

// Logical keys: the index into the key table that scenes ask about.
using logical_key::kCancel;
using logical_key::kDecide;
using logical_key::kDown;
using logical_key::kItem;
using logical_key::kLeaderboard;
using logical_key::kLeft;
using logical_key::kPause;
using logical_key::kRight;
using logical_key::kUp;

// Their keyboard keys in the default key table, for scripted input.
inline constexpr int kUpKey = compat::input::kVkUp;
inline constexpr int kDownKey = compat::input::kVkDown;
inline constexpr int kLeftKey = compat::input::kVkLeft;
inline constexpr int kRightKey = compat::input::kVkRight;
inline constexpr int kDecideKey = 'C';
inline constexpr int kCancelKey = 'X';
inline constexpr int kPauseKey = compat::input::kVkReturn;

}  // namespace testkeys
