// Turns a gamepad read in the common layout (face buttons, shoulders, sticks, triggers, d-pad) into the controller record of either pad layout.
#pragma once

#include <cstdint>

#include "compat/input/JoyState.h"

namespace compat::input {

struct GamepadSnapshot {
  enum Axis { kLeftX, kLeftY, kRightX, kRightY, kTriggerLeft, kTriggerRight, kAxisCount };
  enum Button {
    kA, kB, kX, kY, kBack, kGuide, kStart, kLeftStick, kRightStick,
    kLeftShoulder, kRightShoulder, kDpadUp, kDpadDown, kDpadLeft, kDpadRight, kButtonCount
  };
  int16_t axes[kAxisCount] = {};  // sticks -32768 to 32767 (down and right positive), triggers 0 to 32767
  bool buttons[kButtonCount] = {};
};

struct AxisRange {
  int32_t min = 0;
  int32_t max = 65535;
};

// Layout 0 numbers the buttons A, B, X, Y, left and right shoulder, back,
// start, left and right stick (0-9), puts the right stick on rotation x and y
// and both triggers on z (left trigger positive). Layout 1 numbers them X, A,
// B, Y, left trigger, right trigger, left and right shoulder, start, back,
// left and right stick (0-11) and puts the right stick on z and rotation z.
// So each of the game's default pad slots of a layout names the same control.
// The d-pad is hat 0 in both.
JoyState MapGamepad(const GamepadSnapshot& pad, int layout, AxisRange range);

// Scales a value of -32768..32767 onto the range.
int32_t ScaleAxis(int32_t value, AxisRange range);

}  // namespace compat::input
