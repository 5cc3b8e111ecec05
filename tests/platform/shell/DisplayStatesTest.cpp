// The full-screen request and device-lost state machines.
#include "platform/shell/DisplayStates.h"

#include <gtest/gtest.h>

namespace {

using Action = DisplayStates::Action;

// Steps through the two state machines by hand: a full-screen request and a lost device each have
// to become due before TakeDueAction returns work. A frame start promotes a request while the
// device is usable. Taking an action clears what it covers, so it is returned once.
TEST(DisplayStatesTest, ARequestIsPromotedAtTheNextFrameWhileTheDeviceIsUsable) {
  DisplayStates states;
  states.RequestFullScreen();
  EXPECT_EQ(states.TakeDueAction(), Action::None) << "requested, not due yet";
  states.PromoteAtFrameStart();
  EXPECT_EQ(states.TakeDueAction(), Action::ToggleFullScreen);
  EXPECT_EQ(states.fullScreen, DisplayStates::kNoRequest);
  EXPECT_EQ(states.TakeDueAction(), Action::None);
}

TEST(DisplayStatesTest, ALostDeviceHoldsTheRequestUntilActivationOrRepaint) {
  DisplayStates states;
  states.OnDeviceLost();
  states.RequestFullScreen();
  // Frame starts alone do not release the request, however many pass.
  for (int frame = 0; frame < 3; ++frame) {
    states.PromoteAtFrameStart();
    EXPECT_EQ(states.TakeDueAction(), Action::None);
  }
  // This makes both the reset and the waiting request due, with no further frame start.
  states.OnActivateOrPaint();
  EXPECT_EQ(states.device, DisplayStates::kResetDue);
  // The toggle resets the device too, so both states clear.
  EXPECT_EQ(states.TakeDueAction(), Action::ToggleFullScreen);
  EXPECT_EQ(states.device, DisplayStates::kUsable);
}

TEST(DisplayStatesTest, ALostDeviceIsResetAfterActivationOrRepaint) {
  DisplayStates states;
  states.OnDeviceLost();
  states.PromoteAtFrameStart();
  EXPECT_EQ(states.TakeDueAction(), Action::None);
  states.OnActivateOrPaint();
  // Without a request the same path ends in a plain reset.
  EXPECT_EQ(states.TakeDueAction(), Action::ResetDevice);
  EXPECT_EQ(states.device, DisplayStates::kUsable);
}

TEST(DisplayStatesTest, RepaintWithoutARequestOrLossChangesNothing) {
  DisplayStates states;
  states.OnActivateOrPaint();
  states.PromoteAtFrameStart();
  EXPECT_EQ(states.TakeDueAction(), Action::None);
}

}  // namespace
