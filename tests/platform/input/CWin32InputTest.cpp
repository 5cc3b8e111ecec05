// The logical keys: state machine, repeat, stick directions, Enter and Escape rules, masks, assignment, capture and the controller paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/Log.h"
#include "compat/input/ScriptedInput.h"
#include "compat/input/VirtualKeys.h"
#include "platform/input/CWin32Input.h"

namespace {

using compat::input::JoyState;
using compat::input::ScriptedInput;

// Drives CWin32Input from scripted keys and controller records. A test sets up the scripted
// devices, runs Update through Frame or reads the controller with ReadPad, and then queries the
// logical keys. The key state answers are 0 on the frame of the press, 1 while held, 2 on the
// frame of the release and 3 while up. The input object works on the fixture's own key table, so
// an assignment made through it can be read back from table.
class Input : public testing::Test {
 protected:
  // scripted and table are declared before input because input is built from both. The dead zone
  // of 400 is the threshold behind the stick and trigger values used below.
  Input() : table(DefaultKeyTable()), input(scripted, table) {
    input.Reset();
    input.SetDeadZone(400.0f);
  }

  // Runs one frame with the given keys down (all others up).
  void Frame(std::initializer_list<int> keys) {
    // Letting everything go first makes the list the complete keyboard state, so a key left out of
    // the next call counts as released. The controller record stays as it was.
    scripted.ReleaseAllKeys();
    for (const int key : keys) scripted.SetKey(key, true);
    input.Update();
  }

  // The flag starts at 1 and InitPad sets it to 0, so tests that call this begin in layout 0. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void AttachPad() {
    scripted.AttachController(true);
    layoutFlag = 1;
    input.SetPadLayoutFlag(&layoutFlag);
    ASSERT_EQ(input.InitPad(), 0);
  }

  // The record reaches the input object only at the next Update or ReadPad.
  void Pad(const JoyState& state) { scripted.SetControllerRecord(state); }

  ScriptedInput scripted;
  KeyTableArray table;
  CWin32Input input;
  int32_t layoutFlag = 0;
};

TEST_F(Input, HeldKeyGivesPressedHeldHeldThenReleasedUp) {
  std::vector<int> states;
  for (int i = 0; i < 3; ++i) {
    Frame({'C'});
    states.push_back(input.GetKeyState(5));
  }
  for (int i = 0; i < 2; ++i) {
    Frame({});
    states.push_back(input.GetKeyState(5));
  }
  EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 2, 3}));
  // Logical key 4 was not pressed in any frame, so it stays up.
  EXPECT_EQ(input.GetKeyState(4), 3);
}

// Bit n of the mask stands for logical key n. The up arrow is key 0 and P is key 15, which gives
// 0x8001.
TEST_F(Input, DownMaskFollowsTheKeys) {
  Frame({compat::input::kVkUp, 'P'});
  EXPECT_EQ(input.GetDownMask(), (1u << 0) | (1u << 15));
}

TEST_F(Input, InactiveWindowReleasesHeldKeys) {
  Frame({'Z'});
  Frame({'Z'});
  scripted.SetActive(false);
  // Z is still down on the keyboard, but an inactive window counts it as up. The state therefore
  // runs through 2 and 3, and the still-held key reads as a new press once the window is active
  // again.
  Frame({'Z'});
  EXPECT_EQ(input.GetKeyState(7), 2);
  Frame({'Z'});
  EXPECT_EQ(input.GetKeyState(7), 3);
  scripted.SetActive(true);
  Frame({'Z'});
  EXPECT_EQ(input.GetKeyState(7), 0);
}

TEST_F(Input, EscapeActsAsTheEnterKey) {
  Frame({compat::input::kVkEscape});
  EXPECT_EQ(input.GetKeyState(11), 0);
  EXPECT_EQ(input.GetKeyState(10), 3);
  // It follows Enter when Enter is given to another logical key.
  input.AssignKey(compat::input::kVkReturn, 12);  // the up arrow takes Enter
  // The empty frame takes logical key 11 through its released state. Without it the last check
  // would read 2 and not 3.
  Frame({});
  Frame({compat::input::kVkEscape});
  EXPECT_EQ(input.GetKeyState(0), 0);
  EXPECT_EQ(input.GetKeyState(11), 3);
}

// The hold-off keeps an Enter that is already down from counting as a press. It ends in the first
// update that finds Enter up, and the next Enter is then an ordinary press.
TEST_F(Input, EnterHoldOffLastsUntilEnterIsLetGo) {
  input.SetEnterHoldOff(true);
  Frame({compat::input::kVkReturn});
  EXPECT_EQ(input.GetKeyState(11), 3);
  // Escape also feeds logical key 11, so the hold-off has to silence it as well.
  Frame({compat::input::kVkReturn, compat::input::kVkEscape});
  EXPECT_EQ(input.GetKeyState(11), 3);
  EXPECT_TRUE(input.EnterHoldOff());
  Frame({});
  EXPECT_FALSE(input.EnterHoldOff());
  Frame({compat::input::kVkReturn});
  EXPECT_EQ(input.GetKeyState(11), 0);
}

// With repeat on, GetButton answers 0 for the press, 1 for each repeat and 3 in between, so a
// caller that acts on 0 and 1 acts once per step.
TEST_F(Input, HeldKeyRepeatsAfterTwentyFramesThenEveryFive) {
  std::string answers;
  for (int frame = 1; frame <= 40; ++frame) {
    Frame({'C'});
    answers += static_cast<char>('0' + input.GetButton(5, true, true));
  }
  // Frame 1 pressed, frames 2-20 nothing, frame 21 a repeat, then frames 26, 31, 36.
  EXPECT_EQ(answers, "0" + std::string(19, '3') + "1" + "33331" "33331" "33331" "3333");
  Frame({});
  // The release is still reported after a run of repeats.
  EXPECT_EQ(input.GetButton(5, true, true), 2);
}

// With both flags false GetButton passes on the plain state, so a held key answers 1 in every
// frame after the press.
TEST_F(Input, WithoutRepeatTheStateIsTheAnswer) {
  Frame({'C'});
  EXPECT_EQ(input.GetButton(5, false, false), 0);
  Frame({'C'});
  EXPECT_EQ(input.GetButton(5, false, false), 1);
  EXPECT_EQ(input.GetButton(6, false, false), 3);
}

// An x of -1000 lies beyond the dead zone and acts as logical key 2. The repeats come on frames
// 20, 25 and 30, one frame earlier than those of a held keyboard key.
TEST_F(Input, StickHeldLeftRepeatsLikeAKey) {
  AttachPad();
  JoyState left;
  left.x = -1000;
  Pad(left);
  std::vector<int> frames;
  for (int frame = 1; frame <= 31; ++frame) {
    Frame({});
    const int answer = input.GetButton(2, true, true);
    if (frame == 1) {
      EXPECT_EQ(answer, 0);
    } else if (answer != 3) {
      EXPECT_EQ(answer, 1) << frame;
      frames.push_back(frame);
    }
  }
  EXPECT_EQ(frames, (std::vector<int>{20, 25, 30}));
  EXPECT_EQ(input.GetButton(3, true, true), 2);  // the other side answers "released" while the axis is pushed
  // Centring the stick gives a single released answer, and the frame after it reads as up.
  Pad(JoyState{});
  Frame({});
  EXPECT_EQ(input.GetButton(2, true, true), 2);
  Frame({});
  EXPECT_EQ(input.GetButton(2, true, true), 3);
}

TEST_F(Input, DeadZoneAndSticks) {
  AttachPad();
  JoyState state;
  // The dead zone limit itself counts as a push: 399 reads as 0, while -400 comes through
  // unchanged.
  state.x = 399;
  state.y = -400;
  state.z = 700;   // layout 1: right stick on z and rotation z
  state.rz = -800;
  Pad(state);
  Frame({});
  EXPECT_EQ(input.GetLeftX(), 0.0f);
  EXPECT_EQ(input.GetLeftY(), -400.0f);
  EXPECT_EQ(input.PadLayout(), 0);  // opening the pad cleared the settings flag
  // In layout 0 the z value of 700 does not belong to the right stick.
  EXPECT_EQ(input.GetRightX(), 0.0f);
  // With no settings flag attached the input object falls back on its own layout, which
  // SetDefaultPadLayout puts at 1.
  input.SetPadLayoutFlag(nullptr);
  input.SetDefaultPadLayout();
  EXPECT_EQ(input.PadLayout(), 1);
  Frame({});
  EXPECT_EQ(input.GetRightX(), 700.0f);
  EXPECT_EQ(input.GetRightY(), -800.0f);
  // The controller record did not change between the two frames, so the previous value equals the
  // current one.
  EXPECT_EQ(input.GetPrevLeftY(), -400.0f);
}

TEST_F(Input, ConsoleAndOwnerMaskBlockEveryQuery) {
  Frame({'C'});
  int32_t console = 1;
  // The input object keeps the pointer, so a later change of console takes effect without another
  // call.
  input.SetConsoleFlag(&console);
  EXPECT_EQ(input.GetKeyState(5), 3);
  EXPECT_EQ(input.GetButton(5, true, true), 3);
  console = 0;
  EXPECT_EQ(input.GetKeyState(5), 0);

  // An owner mask without a matching grant blocks the queries, and granting the same bit opens
  // them again. No frame runs in between, so the stored key states survive the blocking.
  input.SetOwnerMask(0x10000000);
  EXPECT_EQ(input.GetKeyState(5), 3);
  EXPECT_EQ(input.GetDownMask(), 0u);
  input.SetGrantMask(0x10000000);
  EXPECT_EQ(input.GetKeyState(5), 0);
  EXPECT_NE(input.GetDownMask(), 0u);
  // Logical keys run from 0 to 15, and an index on either side of that range answers as up.
  EXPECT_EQ(input.GetKeyState(16), 3);
  EXPECT_EQ(input.GetKeyState(-1), 3);
}

TEST_F(Input, PadButtonsTriggersAndHatFeedTheKeys) {
  AttachPad();
  JoyState state;
  state.buttons[0] = 0x80;  // slot 0 (assignment of C, logical key 5)
  // 600 is past the dead zone of 400, so the trigger counts as a pressed button.
  state.z = 600;            // slot 10 (Q, logical key 12)
  state.pov[0] = 4500;      // up and right
  Pad(state);
  Frame({});
  EXPECT_EQ(input.GetKeyState(5), 0);
  EXPECT_EQ(input.GetKeyState(12), 0);
  EXPECT_EQ(input.GetKeyState(13), 3);
  EXPECT_EQ(input.GetKeyState(0), 0);
  EXPECT_EQ(input.GetKeyState(3), 0);
  EXPECT_EQ(input.GetKeyState(1), 3);
  // Up is bit 0 and right is bit 1, so the diagonal gives 1 + 2 = 3.
  EXPECT_EQ(input.PovBits(), 3u);
}

// Up, right, down and left are the bits 1, 2, 4 and 8, and a diagonal sets two of them: 22500 is
// down and left, 4 + 8 = 12. The centred value 0xFFFFFFFF and the out-of-range 36000 both give no
// direction.
TEST_F(Input, HatDirections) {
  AttachPad();
  const std::pair<uint32_t, uint32_t> cases[] = {{0xFFFFFFFFu, 0}, {0, 1},      {4500, 3},  {9000, 2},
                                                 {13500, 6},      {18000, 4}, {22500, 12}, {27000, 8},
                                                 {31500, 9},      {36000, 0}};
  for (const auto& [hat, bits] : cases) {
    JoyState state;
    state.pov[0] = hat;
    Pad(state);
    ASSERT_TRUE(input.ReadPad());
    EXPECT_EQ(input.PovBits(), bits) << hat;
  }
}

TEST_F(Input, InitPadReportsTheFailingStep) {
  struct Case {
    const char* what;
    bool attached;
    ScriptedInput::PadFaults faults;
  };
  const int32_t error = static_cast<int32_t>(0x80004005u);
  std::vector<Case> cases(5);
  cases[0] = {"service", true, {}};
  cases[0].faults.service = error;
  cases[1] = {"no controller", false, {}};
  cases[2] = {"data format", true, {}};
  cases[2].faults.dataFormat = error;
  cases[3] = {"cooperation", true, {}};
  cases[3].faults.cooperativeLevel = error;
  cases[4] = {"range", true, {}};
  cases[4].faults.axisRange = error;
  // Each round replaces both the attachment and the faults, so one failure does not carry over
  // into the next.
  for (const Case& c : cases) {
    scripted.AttachController(c.attached);
    scripted.SetPadFaults(c.faults);
    EXPECT_NE(input.InitPad(), 0) << c.what;
    EXPECT_FALSE(input.ControllerPresent()) << c.what;
    EXPECT_FALSE(input.ReadPad()) << c.what;
  }
  scripted.SetPadFaults({});
  scripted.AttachController(true);
  // Starting from 1 shows that it is InitPad that writes the 0 checked below.
  layoutFlag = 1;
  input.SetPadLayoutFlag(&layoutFlag);
  EXPECT_EQ(input.InitPad(), 0);
  EXPECT_TRUE(input.ControllerPresent());
  EXPECT_EQ(layoutFlag, 0);
  // Layout 0 maps slot 2 to button 3 and slot 3 to button 2. The last two slots hold 64 and 65,
  // the codes of the two triggers.
  const int32_t layout0[] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 64, 65};
  for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(input.PadSlot(slot), layout0[slot]);
}

TEST_F(Input, LostControllerIsAcquiredAgainAndAFailedReadKeepsTheLastState) {
  AttachPad();
  JoyState state;
  state.x = -900;
  Pad(state);
  ASSERT_TRUE(input.ReadPad());  // first read acquires
  ScriptedInput::PadFaults faults;
  faults.pollFailures = 1;
  // Two acquires fail and the third succeeds, which makes the three counted below, all within one
  // ReadPad.
  faults.acquireLost = 2;
  scripted.SetPadFaults(faults);
  const int acquiresBefore = scripted.AcquireCount();
  EXPECT_TRUE(input.ReadPad());
  EXPECT_EQ(scripted.AcquireCount() - acquiresBefore, 3);

  scripted.AttachController(false);
  JoyState other;
  other.x = 900;
  Pad(other);
  // The failed read leaves -900 in place although the record already says 900. Once the controller
  // is back the next read picks up 900, with no new InitPad.
  EXPECT_FALSE(input.ReadPad());
  EXPECT_EQ(input.PadState().x, -900);
  scripted.AttachController(true);
  EXPECT_TRUE(input.ReadPad());
  EXPECT_EQ(input.PadState().x, 900);
}

TEST_F(Input, AssignKeySwapsWithTheKeysOldOwner) {
  input.AssignKey('Z', 0);  // C's assignment takes Z; logical key 7 had Z and gets C
  EXPECT_EQ(table[5].key, 'Z');
  EXPECT_EQ(table[7].key, 'C');
  // Giving an assignment the key it already has changes nothing.
  input.AssignKey('Z', 0);
  EXPECT_EQ(table[5].key, 'Z');
  input.AssignKey('K', 1);  // a key nobody had
  EXPECT_EQ(table[6].key, 'K');
  uint8_t key = 0;
  int32_t pad = 0;
  input.GetKeyAssignment(0, &key, &pad);
  EXPECT_EQ(key, 'Z');
  EXPECT_EQ(pad, input.PadSlot(0));
  // Assignment 12 is the up arrow, key code 38. It has no controller slot, which is reported as
  // -1.
  input.GetKeyAssignment(12, &key, &pad);
  EXPECT_EQ(key, 38);
  EXPECT_EQ(pad, -1);
  input.ResetKeyLayout();
  EXPECT_EQ(table[5].key, 'C');
  EXPECT_EQ(table[6].key, 'X');
}

TEST_F(Input, AssignPadButtonSwapsAndRefusesBadValues) {
  std::vector<std::string> lines;
  compat::SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  const int32_t slot0 = input.PadSlot(0);
  const int32_t slot1 = input.PadSlot(1);
  // The two slots trade values, so no button ends up in both.
  input.AssignPadButton(0, slot1);
  EXPECT_EQ(input.PadSlot(0), slot1);
  EXPECT_EQ(input.PadSlot(1), slot0);
  // The values 128 and -5 are not buttons and slot 12 is past the last slot, 11. Each refusal logs
  // one line and leaves the slots alone.
  input.AssignPadButton(0, 128);
  input.AssignPadButton(0, -5);
  input.AssignPadButton(12, 3);
  EXPECT_EQ(input.PadSlot(0), slot1);
  EXPECT_EQ(lines.size(), 3u);
  // The sink refers to the local lines vector, so it has to go before the test returns.
  compat::SetLogSink({});
}

// CaptureKey reads the keyboard directly, so no frame is needed. Digits are tried before letters,
// which is why 7 wins although Q was set first.
TEST_F(Input, CaptureKeyTakesTheFirstDigitThenLetter) {
  scripted.SetKey('Q', true);
  scripted.SetKey('7', true);
  input.CaptureKey(0);
  EXPECT_EQ(table[5].key, '7');
  input.CaptureKey(6);  // space and Enter are not reassigned
  EXPECT_EQ(table[10].key, ' ');
  scripted.SetKey('7', false);
  input.CaptureKey(1);
  EXPECT_EQ(table[6].key, 'Q');
  // Without the focus nothing is captured, so logical key 7 keeps Z even with 8 down.
  scripted.SetFocus(false);
  scripted.SetKey('8', true);
  input.CaptureKey(2);
  EXPECT_EQ(table[7].key, 'Z');
}

// The capture looks at the state stored by the last ReadPad. A trigger is stored by its code, here
// 65 for a negative z beyond the dead zone.
TEST_F(Input, CaptureKeyTakesAPadButtonOrTrigger) {
  AttachPad();
  JoyState state;
  state.buttons[4] = 0x80;
  Pad(state);
  input.ReadPad();
  input.CaptureKey(0);
  EXPECT_EQ(input.PadSlot(0), 4);
  state = JoyState{};
  state.z = -800;
  Pad(state);
  input.ReadPad();
  input.CaptureKey(3);
  EXPECT_EQ(input.PadSlot(3), 65);
}

TEST_F(Input, AnyKeyAndAnyPad) {
  EXPECT_FALSE(input.AnyKey());
  scripted.SetKey('M', true);
  EXPECT_TRUE(input.AnyKey());
  // A key whose toggle is on does not count, even while it is down.
  scripted.SetToggle('M', true);
  EXPECT_FALSE(input.AnyKey());
  scripted.SetToggle('M', false);
  input.SetEnterHoldOff(true);
  EXPECT_FALSE(input.AnyKey());
  input.SetEnterHoldOff(false);
  scripted.SetFocus(false);
  EXPECT_FALSE(input.AnyKey());

  AttachPad();
  JoyState state;
  Pad(state);
  input.ReadPad();
  EXPECT_FALSE(input.AnyPad());
  state.buttons[100] = 0x80;
  Pad(state);
  input.ReadPad();
  EXPECT_TRUE(input.AnyPad());
  // A second read of the same record shows nothing new, so AnyPad reports changes between reads
  // and not held buttons.
  input.ReadPad();
  EXPECT_FALSE(input.AnyPad());
  // Button 100 is still down in this record, so the new answer comes from the axis, which is past
  // the dead zone.
  state.rz = -500;
  Pad(state);
  input.ReadPad();
  EXPECT_TRUE(input.AnyPad());
}

}  // namespace
