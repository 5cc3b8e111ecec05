// Gamepad to controller record.
#include "compat/input/PadMapping.h"

namespace compat::input {
namespace {

using Pad = GamepadSnapshot;

// Each read of a gamepad becomes one controller record: MapGamepad scales the axes with ScaleAxis,
// turns the d-pad into a hat and numbers the buttons by the position of their entry in a layout
// table. Nothing is kept between calls, so a record depends only on its arguments.
constexpr int kTriggerPressed = 16384;  // half way, when a trigger stands for a button

constexpr Pad::Button kLayout0Buttons[] = {Pad::kA,         Pad::kB,          Pad::kX,     Pad::kY,
                                           Pad::kLeftShoulder, Pad::kRightShoulder, Pad::kBack, Pad::kStart,
                                           Pad::kLeftStick, Pad::kRightStick, Pad::kGuide};
// Layout 1 button numbers 4 and 5 are the triggers (see MapGamepad).
constexpr int kTriggerSlot = -1;
// The position is the button number, so reordering entries renumbers buttons. The ints allow -1 as
// a marker beside the enum values.
constexpr int kLayout1Buttons[] = {Pad::kX, Pad::kA, Pad::kB, Pad::kY, kTriggerSlot, kTriggerSlot,
                                   Pad::kLeftShoulder, Pad::kRightShoulder, Pad::kStart, Pad::kBack,
                                   Pad::kLeftStick, Pad::kRightStick, Pad::kGuide};

// Opposite directions cancel first: up, down and right together read 9000, as right alone does.
uint32_t HatFromDpad(const Pad& pad) {
  const bool up = pad.buttons[Pad::kDpadUp] && !pad.buttons[Pad::kDpadDown];
  const bool down = pad.buttons[Pad::kDpadDown] && !pad.buttons[Pad::kDpadUp];
  const bool left = pad.buttons[Pad::kDpadLeft] && !pad.buttons[Pad::kDpadRight];
  const bool right = pad.buttons[Pad::kDpadRight] && !pad.buttons[Pad::kDpadLeft];
  if (up) return right ? 4500 : left ? 31500 : 0;
  if (down) return right ? 13500 : left ? 22500 : 18000;
  if (right) return 9000;
  if (left) return 27000;
  return kPovCentred;
}

uint8_t Pressed(bool down) { return down ? 0x80 : 0x00; }

}  // namespace

int32_t ScaleAxis(int32_t value, AxisRange range) {
  // The 64-bit product cannot overflow even for the widest range. With 0 to 65535, -32768 gives 0,
  // 0 gives 32768 and 32767 gives 65535.
  const int64_t span = int64_t{range.max} - range.min;
  return static_cast<int32_t>(range.min + (int64_t{value} + 32768) * span / 65535);
}

JoyState MapGamepad(const GamepadSnapshot& pad, int layout, AxisRange range) {
  JoyState state;
  const int32_t centre = ScaleAxis(0, range);
  state.x = ScaleAxis(pad.axes[Pad::kLeftX], range);
  state.y = ScaleAxis(pad.axes[Pad::kLeftY], range);
  state.sliders[0] = state.sliders[1] = centre;
  state.pov[0] = HatFromDpad(pad);
  if (layout == 0) {
    state.rx = ScaleAxis(pad.axes[Pad::kRightX], range);
    state.ry = ScaleAxis(pad.axes[Pad::kRightY], range);
    // Both triggers share one axis, so pressing them equally reads as centre, the same as
    // releasing both.
    state.z = ScaleAxis(pad.axes[Pad::kTriggerLeft] - pad.axes[Pad::kTriggerRight], range);
    state.rz = centre;
    int number = 0;
    for (const Pad::Button button : kLayout0Buttons) {
      state.buttons[number++] = Pressed(pad.buttons[button]);
    }
  } else {
    state.z = ScaleAxis(pad.axes[Pad::kRightX], range);
    state.rz = ScaleAxis(pad.axes[Pad::kRightY], range);
    state.rx = state.ry = centre;
    int number = 0;
    for (const int button : kLayout1Buttons) {
      bool down;
      if (button == kTriggerSlot) {
        // Slot 4 reads the left trigger and slot 5 the right; a value of 16383 is still up, 16384
        // is down.
        down = pad.axes[number == 4 ? Pad::kTriggerLeft : Pad::kTriggerRight] >= kTriggerPressed;
      } else {
        down = pad.buttons[button];
      }
      state.buttons[number++] = Pressed(down);
    }
  }
  return state;
}

}  // namespace compat::input
