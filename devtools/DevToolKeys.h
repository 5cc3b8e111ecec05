// The pad's logical keys as the developer scenes name them, and the ways those scenes test them: pressed, held, released, or pushed with the stick and the menus' key repeat.
#pragma once

#include "platform/input/CWin32Input.h"

namespace devtoolkeys {

inline constexpr int kUp = 0;
inline constexpr int kDown = 1;
inline constexpr int kLeft = 2;
inline constexpr int kRight = 3;
inline constexpr int kTriangle = 4;
inline constexpr int kDecide = 5;
inline constexpr int kCancel = 6;
inline constexpr int kSquare = 7;
inline constexpr int kL = 8;
inline constexpr int kR = 9;
inline constexpr int kStart = 11;

// The key's state this frame (up while the debug console is open).
inline int StateOf(int key) { return CWin32Input::Instance().GetKeyState(key); }
inline bool Pressed(int key) { return StateOf(key) == kKeyPressed; }
inline bool Released(int key) { return StateOf(key) == kKeyReleased; }
inline bool Held(int key) { return StateOf(key) == kKeyPressed || StateOf(key) == kKeyHeld; }
// Pressed in an earlier frame and still down.
inline bool HeldFromBefore(int key) { return StateOf(key) == kKeyHeld; }
// A direction key or the stick pushed its way, on the frame it went down.
inline bool PushedOnce(int key) { return CWin32Input::Instance().GetButton(key, false, false) == kKeyPressed; }
// A direction key or the stick pushed its way, with the menus' key repeat.
inline bool PushedRepeated(int key) { return CWin32Input::Instance().GetButton(key, true, true) < kKeyReleased; }

}  // namespace devtoolkeys
