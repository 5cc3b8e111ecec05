// Gamepad to controller record: both layouts, the hat directions and the axis scaling.
#include <gtest/gtest.h>

#include "compat/input/PadMapping.h"

namespace {

using compat::input::AxisRange;
using compat::input::GamepadSnapshot;
using compat::input::JoyState;
using compat::input::MapGamepad;
using compat::input::kPovCentred;

// Each test fills in a gamepad snapshot, maps it with a layout and an axis range and looks at the
// resulting record. The slot table makes the two layouts comparable: a control keeps its column
// while its number changes from row to row. The left trigger, for example, is z above 500 in
// layout 0 and button 4 in layout 1.
constexpr AxisRange kGameRange{-1000, 1000};

// The game's default pad slots of each layout (a button number, 64 for the
// z axis above 500, 65 for below -500): slot n must name the same control in both.
constexpr int kSlots[2][12] = {{0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 64, 65}, {1, 2, 3, 0, 6, 7, 9, 8, 10, 11, 4, 5}};

bool SlotDown(const JoyState& s, int value) {
  // Both triggers share the z axis in layout 0. At rest z is 0 and neither slot is down; a full
  // pull passes the limit of 500 on its own side.
  if (value == 64) return s.z > 500;
  if (value == 65) return s.z < -500;
  return (s.buttons[value] & 0x80) != 0;
}

struct Control {
  const char* name;
  GamepadSnapshot pad;
};

std::vector<Control> OneControlEach() {
  std::vector<Control> out;
  // The order must follow the columns of kSlots, because a control's index is used as its slot. kX
  // comes fourth, so it is button 2 in layout 0 and button 0 in layout 1.
  for (int b : {GamepadSnapshot::kA, GamepadSnapshot::kB, GamepadSnapshot::kY, GamepadSnapshot::kX,
                GamepadSnapshot::kLeftShoulder, GamepadSnapshot::kRightShoulder, GamepadSnapshot::kBack,
                GamepadSnapshot::kStart, GamepadSnapshot::kLeftStick, GamepadSnapshot::kRightStick}) {
    Control c{"button", {}};
    c.pad.buttons[b] = true;
    out.push_back(c);
  }
  Control lt{"left trigger", {}};
  lt.pad.axes[GamepadSnapshot::kTriggerLeft] = 32767;
  out.push_back(lt);
  Control rt{"right trigger", {}};
  rt.pad.axes[GamepadSnapshot::kTriggerRight] = 32767;
  out.push_back(rt);
  return out;
}

TEST(PadMapping, EachDefaultSlotNamesTheSameControlInBothLayouts) {
  const std::vector<Control> controls = OneControlEach();
  // Fatal, because the loops below index the list up to 11.
  ASSERT_EQ(controls.size(), 12u);
  for (int layout = 0; layout < 2; ++layout) {
    for (size_t slot = 0; slot < 12; ++slot) {
      const JoyState state = MapGamepad(controls[slot].pad, layout, kGameRange);
      // Looks at all twelve slots for each control, so one that also sets a second slot fails as
      // surely as one that sets none.
      for (size_t other = 0; other < 12; ++other) {
        EXPECT_EQ(SlotDown(state, kSlots[layout][other]), other == slot)
            << "layout " << layout << " control " << slot << " slot " << other;
      }
    }
  }
}

TEST(PadMapping, SticksFollowTheLayout) {
  GamepadSnapshot pad;
  pad.axes[GamepadSnapshot::kLeftX] = -32768;
  pad.axes[GamepadSnapshot::kLeftY] = 32767;
  pad.axes[GamepadSnapshot::kRightX] = 32767;
  pad.axes[GamepadSnapshot::kRightY] = -32768;
  const JoyState zero = MapGamepad(pad, 0, kGameRange);
  EXPECT_EQ(zero.x, -1000);
  EXPECT_EQ(zero.y, 1000);
  EXPECT_EQ(zero.rx, 1000);
  EXPECT_EQ(zero.ry, -1000);
  // In layout 0 the right stick goes to rx and ry, leaving z to the triggers, which are at rest.
  EXPECT_EQ(zero.z, 0);
  const JoyState one = MapGamepad(pad, 1, kGameRange);
  EXPECT_EQ(one.z, 1000);
  EXPECT_EQ(one.rz, -1000);
  // Layout 1 moves the right stick to z and rz, so rx must stay at its centre.
  EXPECT_EQ(one.rx, 0);
}

TEST(PadMapping, AxisScaling) {
  EXPECT_EQ(compat::input::ScaleAxis(0, kGameRange), 0);
  EXPECT_EQ(compat::input::ScaleAxis(-32768, kGameRange), -1000);
  // The raw range has one more step below zero than above, yet both ends must land exactly on the
  // limits.
  EXPECT_EQ(compat::input::ScaleAxis(32767, kGameRange), 1000);
  // About half of 32767: 16384 x 1000 / 32767 is 500.02, which gives 500.
  EXPECT_EQ(compat::input::ScaleAxis(16384, kGameRange), 500);
  EXPECT_EQ(compat::input::ScaleAxis(-32768, AxisRange{}), 0);
  // A default range runs from 0 to 65535, so its lowest raw value maps to 0.
  EXPECT_EQ(compat::input::ScaleAxis(32767, AxisRange{}), 65535);
}

TEST(PadMapping, DpadIsHatZeroInHundredthsOfADegree) {
  struct Case {
    bool up, right, down, left;
    uint32_t hat;
  };
  // Angles run clockwise from up at 0, with 9000 a quarter turn and diagonals halfway, so up with
  // left is 31500. Up with down cancels to centred, which needs a value of its own because 0
  // already means up.
  const Case cases[] = {
      {false, false, false, false, kPovCentred}, {true, false, false, false, 0},
      {true, true, false, false, 4500},          {false, true, false, false, 9000},
      {false, true, true, false, 13500},         {false, false, true, false, 18000},
      {false, false, true, true, 22500},         {false, false, false, true, 27000},
      {true, false, false, true, 31500},         {true, false, true, false, kPovCentred},
  };
  for (const Case& c : cases) {
    GamepadSnapshot pad;
    pad.buttons[GamepadSnapshot::kDpadUp] = c.up;
    pad.buttons[GamepadSnapshot::kDpadRight] = c.right;
    pad.buttons[GamepadSnapshot::kDpadDown] = c.down;
    pad.buttons[GamepadSnapshot::kDpadLeft] = c.left;
    for (int layout = 0; layout < 2; ++layout) {
      const JoyState state = MapGamepad(pad, layout, kGameRange);
      EXPECT_EQ(state.pov[0], c.hat);
      EXPECT_EQ(state.pov[1], kPovCentred);
    }
  }
}

}  // namespace
