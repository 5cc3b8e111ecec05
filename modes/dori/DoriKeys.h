// The logical keys the quest's screens read, and the fresh press of one.
#pragma once

#include "platform/input/CWin32Input.h"

namespace dori {

inline constexpr int kUpKey = 0;
inline constexpr int kDownKey = 1;
inline constexpr int kLeftKey = 2;
inline constexpr int kRightKey = 3;
inline constexpr int kItemKey = 4;
inline constexpr int kDecideKey = 5;
inline constexpr int kCancelKey = 6;
inline constexpr int kPauseKey = 11;

// Pressed this frame; the input reads every key as up while it is blocked or the console is open.
inline bool Pressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

}  // namespace dori
