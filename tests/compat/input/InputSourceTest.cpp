// The scripted and SDL input sources: keys, focus, and a controller's acquire, read, unplug and return.
#include <gtest/gtest.h>

#include "compat/input/ScriptedInput.h"
#include "compat/input/SdlInput.h"
#include "compat/input/VirtualKeys.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace input_source_test {
namespace {

using namespace compat::input;

// Input is fed in from the test's side, by setters on the scripted source and by pushed events or
// a virtual pad on the SDL one, and read back through the calls a game makes. A controller has to
// be created, then acquired, then read. Unplugging ends the acquisition, and the same device
// object must be acquired again once a pad is back. The SDL tests skip themselves where events or
// virtual pads cannot be had.
TEST(ScriptedInput, KeysAndToggles) {
  ScriptedInput input;
  input.SetKey('Z', true);
  input.SetToggle(kVkCapital, true);
  // The cast lets the top bit, which means the key is down, compare as 0x8000 and not as a
  // negative number.
  EXPECT_EQ(static_cast<uint16_t>(input.GetAsyncKeyState('Z')), 0x8000u);
  EXPECT_EQ(input.GetAsyncKeyState('X'), 0);
  // Codes outside 0 to 255 read as a key that is up.
  EXPECT_EQ(input.GetAsyncKeyState(-1), 0);
  EXPECT_EQ(input.GetAsyncKeyState(300), 0);
  uint8_t keys[256];
  input.GetKeyboardState(keys);
  EXPECT_EQ(keys[static_cast<uint8_t>('Z')], 0x80);
  EXPECT_EQ(keys[kVkCapital], 0x01);
  input.ReleaseAllKeys();
  input.GetKeyboardState(keys);
  EXPECT_EQ(keys[static_cast<uint8_t>('Z')], 0);
  // Held keys use the high bit and toggles the low one; releasing all keys clears the first and
  // leaves Caps Lock on.
  EXPECT_EQ(keys[kVkCapital], 0x01);

  input.SetActive(false);
  EXPECT_FALSE(input.IsGameWindowActive());
  EXPECT_FALSE(input.GameWindowHasFocus());
  input.SetActive(true);
  // Focus can be lost while the window stays active, whereas an inactive window above has no focus
  // either.
  input.SetFocus(false);
  EXPECT_TRUE(input.IsGameWindowActive());
  EXPECT_FALSE(input.GameWindowHasFocus());
}

TEST(ScriptedInput, ControllerLifecycle) {
  ScriptedInput input;
  std::unique_ptr<PadDevice> pad;
  EXPECT_EQ(input.CreateFirstController(&pad), kErrNoController);
  EXPECT_EQ(pad, nullptr);

  input.AttachController(true);
  ASSERT_EQ(input.CreateFirstController(&pad), kOk);
  JoyState state;
  // Creating the device does not acquire it, so both kinds of read are refused until Acquire.
  EXPECT_EQ(pad->Poll(), kErrNotAcquired);
  EXPECT_EQ(pad->GetState(&state), kErrNotAcquired);
  EXPECT_EQ(pad->Acquire(), kOk);
  EXPECT_EQ(pad->Poll(), kOk);

  JoyState record;
  record.x = -700;
  record.buttons[3] = 0x80;
  // A record set directly comes back unscaled: -700 stays -700.
  input.SetControllerRecord(record);
  ASSERT_EQ(pad->GetState(&state), kOk);
  EXPECT_EQ(state.x, -700);
  EXPECT_EQ(state.buttons[3], 0x80);

  // A gamepad is mapped through the device's layout and range.
  pad->SetAxisRange(-1000, 1000);
  GamepadSnapshot gamepad;
  gamepad.axes[GamepadSnapshot::kRightX] = 32767;
  // From here on the gamepad snapshot takes the place of the record set above.
  input.SetGamepad(gamepad);
  pad->SetLayout(1);
  ASSERT_EQ(pad->GetState(&state), kOk);
  // Layout 1 puts the right stick's X on z, and full deflection of 32767 becomes the range's upper
  // end.
  EXPECT_EQ(state.z, 1000);

  input.AttachController(false);
  EXPECT_EQ(pad->Poll(), kErrUnplugged);
  EXPECT_EQ(pad->Acquire(), kErrUnplugged);
  input.AttachController(true);
  // Plugging the pad back in is not enough; the error changes from unplugged to not acquired until
  // Acquire is called.
  EXPECT_EQ(pad->Poll(), kErrNotAcquired);
  EXPECT_EQ(pad->Acquire(), kOk);

  ScriptedInput::PadFaults faults;
  faults.pollFailures = 1;
  faults.acquireLost = 2;
  // Each fault is a count that its calls use up: one Poll fails, then two Acquires, and the third
  // Acquire succeeds.
  input.SetPadFaults(faults);
  EXPECT_EQ(pad->Poll(), kErrInputLost);
  EXPECT_EQ(pad->Acquire(), kErrInputLost);
  EXPECT_EQ(pad->Acquire(), kErrInputLost);
  EXPECT_EQ(pad->Acquire(), kOk);
}

TEST(SdlInput, KeyEventsReachTheKeyboardState) {
  SdlInput input;
  if (!input.Ready()) {
    GTEST_SKIP() << "SDL events are not available here";
  }
  const int keys[] = {kVkReturn, kVkEscape, kVkSpace, kVkLeft, kVkUp, kVkRight, kVkDown, 'A', 'Z', '0', '9',
                      kVkF1, kVkF3, kVkF4};
  for (const int key : keys) {
    ASSERT_TRUE(SdlInput::PushKeyForTests(key, true)) << key;
    // No pump call stands in between, so asking for the key must itself take in the pushed event.
    EXPECT_NE(input.GetAsyncKeyState(key), 0) << key;
    ASSERT_TRUE(SdlInput::PushKeyForTests(key, false));
    EXPECT_EQ(input.GetAsyncKeyState(key), 0) << key;
  }
  SdlInput::PushKeyForTests(kVkLeftShift, true);
  uint8_t state[256];
  input.GetKeyboardState(state);
  // A press of the left Shift sets the unsided code as well as its own.
  EXPECT_EQ(state[kVkShift] & 0x80, 0x80);
  EXPECT_EQ(state[kVkLeftShift] & 0x80, 0x80);
  // SDL's event state is shared by the process, so the key is let go for the tests that follow.
  SdlInput::PushKeyForTests(kVkLeftShift, false);
}

TEST(SdlInput, EveryMappedKeyRoundTrips) {
  for (int key = 1; key < 256; ++key) {
    const int sdl = SdlInput::SdlKeyFromVirtualKey(key);
    // A result of 0 means the key has no SDL counterpart. The unsided Shift, Control and Menu are
    // left out because an SDL modifier key names one side and cannot lead back to them.
    if (sdl != 0 && key != kVkShift && key != kVkControl && key != kVkMenu) {
      EXPECT_EQ(SdlInput::VirtualKeyFromSdlKey(sdl), key) << key;
    }
  }
  EXPECT_EQ(SdlInput::VirtualKeyFromSdlKey('q'), 'Q');
  EXPECT_EQ(SdlInput::VirtualKeyFromSdlKey('\r'), kVkReturn);
}

TEST(SdlInput, VirtualControllerIsReadAsThePadRecord) {
  SdlInput input;
  if (!input.Ready() || !SdlInput::AttachVirtualPadForTests()) {
    GTEST_SKIP() << "no virtual game controller here";
  }
  std::unique_ptr<PadDevice> pad;
  ASSERT_EQ(input.CreateFirstController(&pad), kOk);
  ASSERT_EQ(pad->SetAxisRange(-1000, 1000), kOk);
  ASSERT_EQ(pad->Acquire(), kOk);

  GamepadSnapshot gamepad;
  gamepad.buttons[GamepadSnapshot::kA] = true;
  gamepad.buttons[GamepadSnapshot::kDpadLeft] = true;
  gamepad.axes[GamepadSnapshot::kLeftX] = 32767;
  gamepad.axes[GamepadSnapshot::kTriggerRight] = 32767;
  SdlInput::SetVirtualPadForTests(gamepad);
  ASSERT_EQ(pad->Poll(), kOk);
  JoyState state;
  ASSERT_EQ(pad->GetState(&state), kOk);
  EXPECT_EQ(state.buttons[0], 0x80);
  EXPECT_EQ(state.pov[0], 27000u);
  EXPECT_EQ(state.x, 1000);
  // The right trigger pulls z downwards; the limit of -500 is the one at which the pad tests count
  // it as pressed.
  EXPECT_LT(state.z, -500);

  // Unplugged: reads fail; a pad attached again is taken over by the same device.
  SdlInput::DetachVirtualPadForTests();
  EXPECT_EQ(pad->Poll(), kErrUnplugged);
  EXPECT_EQ(pad->Acquire(), kErrUnplugged);
  ASSERT_TRUE(SdlInput::AttachVirtualPadForTests());
  // The old device object takes over the new pad without another CreateFirstController call.
  EXPECT_EQ(pad->Acquire(), kOk);
  SdlInput::SetVirtualPadForTests(GamepadSnapshot{});
  ASSERT_EQ(pad->Poll(), kOk);
  ASSERT_EQ(pad->GetState(&state), kOk);
  EXPECT_EQ(state.buttons[0], 0);
  EXPECT_EQ(state.pov[0], compat::input::kPovCentred);
  // The device lets go of the pad before the virtual one is detached.
  pad.reset();
  SdlInput::DetachVirtualPadForTests();
}

}  // namespace
}  // namespace input_source_test
