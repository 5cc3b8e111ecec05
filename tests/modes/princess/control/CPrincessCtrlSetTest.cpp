// Tests of the princess control set: button bits from keys and stick, the event-list and script runners, the key wait, fast-forward and choice, labels, lamps and the idle test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/PrincessServices.h"
#include "tests/modes/princess/control/PrincessControlFixture.h"

namespace {

using princesscontroltest::Cmd;
using princesscontroltest::FakeWindows;
using princesscontroltest::PrincessControlFixture;
using princesscontroltest::Sounds;

// Every call a recording table saw: command, integer and first text.
struct Call {
  int32_t command;
  int32_t param;
  std::string text;
  // Lets the tests compare whole lists of calls, so the order of the calls is checked along with
  // their contents.
  bool operator==(const Call&) const = default;
};
// Handlers are plain functions without state, so what they see goes into this one static list. The
// fixture empties it before each test; a test that loops over cases clears it between them.
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
void RecordCall(CPrincessCtrlSet&, const PrincessCmdArgs& a) { Calls().push_back({a.command, a.param, a.text[0]}); }
// Records every command but 0 (so label rows stay quiet) and 5 (to show an empty entry skips).
PrincessCommandTable RecordingTable() {
  // Each entry starts as the recorder and two are then emptied, so a call for any other command
  // number inside the table shows up in the list.
  PrincessCommandTable t{};
  for (auto& h : t) h = &RecordCall;
  t[0] = nullptr;  // label rows carry command 0
  t[5] = nullptr;
  return t;
}

// An unconditional event-list row (flag 0 is a real flag here, so "none" is -1).
hgtools::TimedRow Timed(int32_t command, int32_t param = 0, std::string text = {}) {
  hgtools::TimedRow row = hgtools::TimedCommand(command, param, std::move(text));
  // Left at 0, the row would wait for flag 0 to be set, as the flag cases further down show.
  row.required = -1;
  row.forbidden = -1;
  return row;
}

class ControlSetTest : public PrincessControlFixture {
 protected:
  ControlSetTest() { Calls().clear(); }
  // Puts the same recorder in for both tables, so calls from event lists and from scripts land in
  // one list in the order they ran. Tests that don't call it run the real commands, such as those
  // that watch flags being set.
  void Record() { Set().SetCommandTables(&recording_, &recording_); }
  // Handed over by address, so it is a member that lasts for the whole test and not a local of
  // Record().
  PrincessCommandTable recording_ = RecordingTable();
};

TEST_F(ControlSetTest, RegistersInTheRootAndInstallsItsIdleCheck) {
  EXPECT_EQ(Root().registry.controlSet, &Set());
  EXPECT_NE(GetPrincessControlChecks().controlSetIdle, nullptr);
  // Destroys the set early, so that its removal from the root can be seen while the root still
  // stands.
  set_.reset();
  EXPECT_EQ(Root().registry.controlSet, nullptr);
}

TEST_F(ControlSetTest, DirectionBitsComeFromTheCombinedUnnormalisedVector) {
  struct Case {
    const char* name;
    bool available;
    uint32_t keys;
    float stickX, stickY;
    uint32_t bits;
    float unitX, unitY;
  };
  const float s = 0.7071068f;
  // Keys and stick are added before the dead zone is applied: half a stick alone gives zero, but
  // with the left key it still counts. That sum is (-1, -0.5) with length 1.118, which scales to
  // (-0.894, -0.447). A stick axis raises its bit by its own size past 0.8, so 0.7 on both axes
  // raises none though the vector is nearly full length. A key's bit stays even when the stick
  // cancels its movement.
  const Case cases[] = {
      {"a diagonal stick of length 0.98 raises no bit", true, 0, 0.7f * 255, 0.7f * 255, 0, s, s},
      {"a stick past 0.8 raises its direction", true, 0, 0.9f * 255, 0, CPrincessCtrlSet::kRight, 1, 0},
      {"a stick inside the dead zone is zero", true, 0, 0.5f * 255, 0.5f * 255, 0, 0, 0},
      {"a key and a half stick across it: only the key's bit", true, CPrincessCtrlSet::kLeft, 0, -0.5f * 255,
       CPrincessCtrlSet::kLeft, -0.8944272f, -0.4472136f},
      {"a key alone raises its own bit and a unit stick", true, CPrincessCtrlSet::kDown, 0, 0, CPrincessCtrlSet::kDown,
       0, 1},
      {"a key and the stick against it cancel", true, CPrincessCtrlSet::kRight, -255, 0, CPrincessCtrlSet::kRight, 0,
       0},
      {"keyboard up plus a half stick up", true, CPrincessCtrlSet::kUp, 0, -0.5f * 255, CPrincessCtrlSet::kUp, 0, -1},
      {"no input reads nothing", false, CPrincessCtrlSet::kDown | 0x20, 255, 255, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new set for each case, so that no held bits or stick position carry over from the one
    // before.
    CPrincessCtrlSet set;
    PrincessRawInput input;
    input.available = c.available;
    input.keys = c.keys;
    input.stickX = c.stickX;
    input.stickY = c.stickY;
    set.UpdateWith(input);
    // The raw keys are joined in because other buttons pass through unchanged. Without input both
    // sides must be 0, even though the case holds keys down.
    EXPECT_EQ(set.held, c.bits | (c.available ? c.keys : 0));
    EXPECT_NEAR(set.stick.x, c.unitX, 1e-5f);
    EXPECT_NEAR(set.stick.y, c.unitY, 1e-5f);
  }
}

TEST_F(ControlSetTest, PressAndReleaseEdgesFollowTheHeldBits) {
  Frame(0x20);
  EXPECT_EQ(Set().pressed, 0x20u);
  // Held goes from 0x20 to 0x30, so just 0x10 is new. The next frame drops to 0x10, which releases
  // 0x20 and presses nothing.
  Frame(0x20 | 0x10);
  EXPECT_EQ(Set().pressed, 0x10u) << "a bit held on is no new press";
  EXPECT_EQ(Set().released, 0u);
  Frame(0x10);
  EXPECT_EQ(Set().released, 0x20u);
  EXPECT_EQ(Set().pressed, 0u);
}

TEST_F(ControlSetTest, TheEventListRunsRowsAsTheRemainingDistanceFallsToThem) {
  Record();
  // Rows are keyed by remaining distance and written from far to near, the order in which a trip
  // reaches them.
  hgtools::RealTimeTableWriter list;
  list.Row(500, Timed(2, 1, "first"));
  list.Row(300, Timed(37, 0, "past the table"));
  list.Row(300, Timed(5, 0, "empty entry"));
  list.Row(300, Timed(3, 2, "second"));
  list.Row(100, Timed(4, 3, "third"));
  LoadList(*Root().outwardEvents, list);
  Set().outward.Load("", Root().outwardEvents.get());

  // Run returns whether the list is finished. At 600 the first row, at 500, is still ahead; at 400
  // it has been passed and runs, though the distance never equalled 500.
  EXPECT_FALSE(Set().outward.Run(Set(), 600));
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(Set().outward.Run(Set(), 400));
  EXPECT_EQ(Calls(), (std::vector<Call>{{2, 1, "first"}}));
  // Three rows share this distance. Command 37 lies outside the table and 5 has no handler, and
  // neither may stop the runner from reaching the third within the same call.
  EXPECT_FALSE(Set().outward.Run(Set(), 300));
  EXPECT_EQ(Calls().back(), (Call{3, 2, "second"})) << "rows out of the table or on an empty entry are skipped";
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_TRUE(Set().outward.Run(Set(), 0));
  EXPECT_EQ(Calls().back(), (Call{4, 3, "third"}));
  EXPECT_TRUE(Set().outward.Run(Set(), -100)) << "a done runner stays done";
  EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(ControlSetTest, EventListRowsObeyTheirRequiredAndForbiddenFlags) {
  struct Case {
    int32_t required, forbidden;
    std::vector<int> setFlags;
    bool runs;
  };
  // A required flag must be set and a forbidden one must not be; -1 asks for nothing. Flag 300 is
  // never set here, so requiring it blocks the row and forbidding it does not. In the last case
  // both 7 and 8 are set, and the forbidden one wins.
  const Case cases[] = {
      {-1, -1, {}, true},  {0, -1, {}, false},  {0, -1, {0}, true}, {300, -1, {}, false},
      {-1, 5, {5}, false}, {-1, 300, {}, true}, {-1, 5, {}, true},  {7, 8, {7, 8}, false},
  };
  Record();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "required " << c.required << " forbidden " << c.forbidden);
    // Flags are global and would otherwise carry over from one case to the next.
    ClearPrincessFlags(true);
    for (int f : c.setFlags) SetPrincessFlag(f, true);
    Calls().clear();
    hgtools::TimedRow row = Timed(2, 0);
    row.required = c.required;
    row.forbidden = c.forbidden;
    hgtools::RealTimeTableWriter list;
    list.Row(10, row);
    LoadList(*Root().outwardEvents, list);
    // Loading also starts the runner over; the case before left it done, and a done runner would
    // run nothing more.
    Set().outward.Load("", Root().outwardEvents.get());
    // True in all cases: a row stopped by its flags is passed over for good, not waited for, so it
    // cannot hold up the list.
    EXPECT_TRUE(Set().outward.Run(Set(), 0));
    EXPECT_EQ(Calls().size(), c.runs ? 1u : 0u);
  }
}

TEST_F(ControlSetTest, MissingTablesLeaveTheRunnersDoneAndTheSetIdle) {
  // With no table a runner counts as finished and a label cannot be started, so nothing keeps the
  // set from being idle.
  EXPECT_TRUE(Set().outward.Run(Set(), 0));
  EXPECT_TRUE(Set().stage.Run(Set()));
  EXPECT_FALSE(Set().stage.StartLabel("Any"));
  EXPECT_TRUE(Set().IsIdle());
}

TEST_F(ControlSetTest, AKeyWaitHoldsTheScriptUntilDecide) {
  Record();
  hgtools::UnrealTimeTableWriter stage;
  // The wait flag sits on the row itself: its command runs first and the key wait starts after it,
  // which is why one call is already recorded when the wait is checked.
  stage.Label("Talk").Row(Cmd(12, 1, {"wait here"}, CPrincessCtrlSet::kWaitForKey)).Row(Cmd(13, 0, {"after"}));
  AttachScripts(stage, hgtools::UnrealTimeTableWriter().Label("Common"));
  ASSERT_TRUE(Set().stage.StartLabel("Talk"));
  EXPECT_FALSE(Set().IsIdle());
  // The loop ends as soon as the call shows up, so the test doesn't depend on how many frames a
  // script takes to reach its first row. The cap makes a stuck script fail instead of hang.
  for (int i = 0; i < 10 && Calls().empty(); ++i) Frame();
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_TRUE(Set().keyWait);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Calls().size(), 1u) << "nothing runs while the key wait is on";
  // The frames before had no key down, so this counts as a new press of decide.
  Frame(CPrincessCtrlSet::kDecide);
  EXPECT_FALSE(Set().keyWait);
  EXPECT_EQ(Sounds(), (std::vector<int>{CPrincessCtrlSet::kSoundNext}));
  for (int i = 0; i < 10 && Calls().size() < 2; ++i) Frame();
  EXPECT_EQ(Calls().back(), (Call{13, 0, "after"}));
  // After its last row the script needs further frames to find its end, and until then it is not
  // done.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(Set().stage.done);
  EXPECT_TRUE(Set().IsIdle());
}

TEST_F(ControlSetTest, PauseTogglesFastForwardWhichEndsAMessageWaitButStopsAtAChoice) {
  Tap(CPrincessCtrlSet::kPause);
  EXPECT_TRUE(Set().fastForward) << "no princess: never controllable, so pause fast-forwards";
  Tap(CPrincessCtrlSet::kPause);
  EXPECT_FALSE(Set().fastForward) << "a second press switches it off";
  Tap(CPrincessCtrlSet::kPause);
  ASSERT_TRUE(Set().fastForward);
  Set().keyWait = true;
  // No key is down here; fast-forward alone ends the wait, with the same sound that decide would
  // make.
  Frame();
  EXPECT_FALSE(Set().keyWait);
  EXPECT_EQ(Sounds(), (std::vector<int>{CPrincessCtrlSet::kSoundNext}));

  windows_.designs["Choice"] = {{"Column00", {0, 10}}, {"Column01", {0, 20}}, {"Cursor", {}}, {"CursorImage", {}}};
  // The window has to be open under its name first, since the choice is then attached to the
  // window of that name.
  Set().OpenNamed("Choice", {});
  Set().OpenChoice("Choice", -1);
  Set().keyWait = true;
  Frame();
  EXPECT_FALSE(Set().fastForward) << "a choice switches fast-forward off";
  EXPECT_TRUE(Set().keyWait);
  Tap(CPrincessCtrlSet::kPause);
  EXPECT_FALSE(Set().fastForward) << "while the choice waits, pause is switched straight back off";
  EXPECT_TRUE(Set().keyWait);
}

TEST_F(ControlSetTest, TheChoiceCursorMovesOverExistingColumnsAndDecideNeedsOne) {
  windows_.designs["Choice"] = {
      {"Column00", {5, 10}}, {"Column01", {5, 20}}, {"NULL", {5, 0}}, {"Cursor", {}}, {"CursorImage", {}}};
  Set().OpenNamed("Choice", {});
  Set().OpenChoice("Choice", -1);
  FakeWindows::Record* choice = FakeWindows::Of(Set().NamedWindow("Choice"));
  // With -1 no column is chosen yet and the cursor is drawn in this darker tint; once a column is
  // chosen it turns to the full white checked near the end.
  EXPECT_EQ(choice->tints["CursorImage"], 0xFF646464u);
  Set().keyWait = true;

  Frame(CPrincessCtrlSet::kDecide);
  EXPECT_TRUE(Set().keyWait) << "decide with no column keeps waiting";
  EXPECT_EQ(Sounds().back(), CPrincessCtrlSet::kSoundRefuse);

  struct Step {
    uint32_t key;
    int32_t column;
    bool sound;
  };
  // Runs in order, each step starting at the column the last one left. A move to a missing column
  // leaves the cursor where it was and makes no sound.
  const Step steps[] = {
      {CPrincessCtrlSet::kDown, 1, true},   // from none, down is column 1
      {CPrincessCtrlSet::kDown, 1, false},  // no column 2
      {CPrincessCtrlSet::kUp, 0, true},
      {CPrincessCtrlSet::kUp, 0, false},  // nothing above 0
  };
  for (const Step& s : steps) {
    Sounds().clear();
    // A frame without keys lets go of the last one; otherwise the second of two equal keys would
    // be held on and give no new press.
    Frame();
    Frame(s.key);
    EXPECT_EQ(Set().choiceColumn, s.column);
    EXPECT_EQ(!Sounds().empty(), s.sound);
  }
  // The cursor takes its height from the chosen column's node, and Column00 lies at 10.
  EXPECT_EQ(choice->nodes["Cursor"].y, 10.0f);
  EXPECT_EQ(choice->tints["CursorImage"], 0xFFFFFFFFu);
  Frame();
  Frame(CPrincessCtrlSet::kDecide);
  EXPECT_FALSE(Set().keyWait);
  EXPECT_EQ(Sounds().back(), CPrincessCtrlSet::kSoundDecide);
  EXPECT_EQ(Set().choiceWindow, nullptr);
  EXPECT_EQ(Set().choiceColumn, 0) << "the answer stays for the commands that branch on it";
}

TEST_F(ControlSetTest, AScriptJumpWaitsForTheScriptToEndAndTheCommonScriptWaitsForTheStage) {
  ClearPrincessFlags(true);
  hgtools::UnrealTimeTableWriter stage;
  // The real commands run here: 10 asks for a jump to label B, and 2 sets the flag named by its
  // text. The jump stands before the flag row to show that the rest of A still runs.
  stage.Label("A").Row(Cmd(10, 0, {"B"})).Row(Cmd(2, 0, {"1"}));
  stage.Label("B").Row(Cmd(2, 0, {"2"}));
  hgtools::UnrealTimeTableWriter common;
  common.Label("C").Row(Cmd(2, 0, {"3"}));
  AttachScripts(stage, common);
  ASSERT_TRUE(Set().stage.StartLabel("A"));
  ASSERT_TRUE(Set().common.StartLabel("C"));
  bool sawOneWithoutTwo = false;
  for (int i = 0; i < 40; ++i) {
    Frame();
    // Needs a frame in which A has set flag 1 and B has not yet set flag 2, which proves the
    // order; both flags being set at the end would not.
    if (TestPrincessFlag(1) && !TestPrincessFlag(2)) sawOneWithoutTwo = true;
    // Flag 3 comes from the common script, started at the same time, so it must stay unset in each
    // frame where the stage script is still running.
    if (!Set().stage.done) {
      EXPECT_FALSE(TestPrincessFlag(3)) << "frame " << i;
    }
  }
  EXPECT_TRUE(sawOneWithoutTwo) << "the jump does not cut the running script short";
  EXPECT_TRUE(TestPrincessFlag(2));
  EXPECT_TRUE(TestPrincessFlag(3));
  EXPECT_STREQ(Set().PendingLabel(), "");
}

TEST_F(ControlSetTest, StartingALabelTriesTheStageScriptThenTheCommonOne) {
  hgtools::UnrealTimeTableWriter stage;
  stage.Label("Here").Row(Cmd(0));
  hgtools::UnrealTimeTableWriter common;
  common.Label("There").Row(Cmd(0));
  AttachScripts(stage, common);
  // Switched on beforehand to show the difference between the two ways to start: StartScriptLabel
  // turns it off, while StartPendingLabel further down leaves it alone.
  Set().fastForward = true;
  Set().StartScriptLabel("There");
  EXPECT_FALSE(Set().fastForward);
  EXPECT_TRUE(Set().stage.done);
  EXPECT_FALSE(Set().common.done);
  // A label found in neither script starts nothing, so the stage script stays done.
  Set().StartScriptLabel("Nowhere");
  EXPECT_TRUE(Set().stage.done);
  Set().StartScriptLabel("Here");
  EXPECT_FALSE(Set().stage.done);

  Set().fastForward = true;
  // The pending label is used up by the attempt to start it, even when no script has it.
  Set().SetPendingLabel("Nowhere");
  Set().StartPendingLabel();
  EXPECT_TRUE(Set().fastForward) << "the pending label keeps fast-forward as it was";
  EXPECT_STREQ(Set().PendingLabel(), "");
  // Longer than the set keeps: the label is cut to its first 255 characters.
  const std::string longLabel(400, 'x');
  Set().SetPendingLabel(longLabel.c_str());
  EXPECT_EQ(std::string(Set().PendingLabel()).size(), 255u);
}

TEST_F(ControlSetTest, LampsAlternateEveryEightFramesWhileAMessageWaits) {
  Set().OpenMessage(1, {0, 0, 10, 10});
  FakeWindows::Record* window = FakeWindows::Of(Set().MessageWindow(1));
  ASSERT_NE(window, nullptr);
  Frame();
  EXPECT_EQ(window->tints["Push1"], 0x00FFFFFFu);
  EXPECT_EQ(window->tints["Push2"], 0x00FFFFFFu);
  Set().keyWait = true;
  // The counter's bit 3 flips every eight counts, so 17 frames in a row pass two flips wherever
  // the counter starts, and each lamp is seen both lit and dark.
  for (int i = 0; i < 17; ++i) {
    // Read before the frame, because the frame draws from the old value and then counts on. At 7
    // Push2 is lit, and at 8 Push1.
    const int32_t counter = Set().lampCounter;
    Frame();
    const bool bit = (counter & 8) != 0;
    EXPECT_EQ(window->tints["Push1"], bit ? 0xFFFFFFFFu : 0x00FFFFFFu);
    EXPECT_EQ(window->tints["Push2"], bit ? 0x00FFFFFFu : 0xFFFFFFFFu);
  }
}

TEST_F(ControlSetTest, TheIdleTestAsksTheFeatureAndThePrincess) {
  // Static so that the lambda can read it without a capture and still convert to a plain function
  // pointer.
  static bool blocking = false;
  SetPrincessIdlePeers({nullptr, [](const CPrincessFeature&) { return blocking; }});
  int stand = 0;
  // Just the address matters. The check installed above ignores its argument, so the int is never
  // read as a feature; a check that looked inside it would break this.
  Root().registry.feature = reinterpret_cast<CPrincessFeature*>(&stand);
  EXPECT_TRUE(Set().IsIdle());
  blocking = true;
  EXPECT_FALSE(Set().IsIdle());
  Root().registry.feature = nullptr;
  EXPECT_TRUE(Set().IsIdle()) << "no feature, no block";
  // The peers are global, so the lambda must not be left behind for later tests.
  SetPrincessIdlePeers({});
}

// A name entry that finishes after a given number of frames and counts its draws.
class CountedModal : public PrincessScriptModal {
 public:
  CountedModal(int frames, bool* deleted) : left_(frames), deleted_(deleted) {}
  // Writes to a flag that the test owns, so the deletion can still be seen once the object is
  // gone.
  ~CountedModal() override { *deleted_ = true; }
  // Counts down and reports the end on the last frame: made with 3, it returns false twice and
  // then true.
  bool Update() override { return --left_ <= 0; }
  void Draw() override { ++draws; }
  int draws = 0;

 private:
  int left_;
  bool* deleted_;
};

TEST_F(ControlSetTest, ANameEntryHoldsInputAndScriptsUntilItFinishes) {
  Record();
  hgtools::UnrealTimeTableWriter stage;
  stage.Label("Go").Row(Cmd(2, 0, {"x"})).Row(Cmd(3, 0, {"y"}));
  AttachScripts(stage, hgtools::UnrealTimeTableWriter().Label("Common"));
  ASSERT_TRUE(Set().stage.StartLabel("Go"));
  bool deleted = false;
  auto modal = std::make_unique<CountedModal>(3, &deleted);
  CountedModal* entry = modal.get();
  Set().nameEntry = std::move(modal);
  Set().DrawNameEntry();
  EXPECT_EQ(entry->draws, 1);
  // The first two of its three frames. Decide is pressed in both, which would reach the held bits
  // if input were being read.
  Frame(CPrincessCtrlSet::kDecide);
  Frame(CPrincessCtrlSet::kDecide);
  EXPECT_TRUE(Calls().empty()) << "no script row runs under the name entry";
  EXPECT_EQ(Set().held, 0u) << "and no input is read";
  // The third update finishes the entry and the set deletes it, so the raw pointer must not be
  // used from here on.
  Frame();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(Set().nameEntry, nullptr);
  for (int i = 0; i < 10 && Calls().size() < 2; ++i) Frame();
  EXPECT_EQ(Calls(), (std::vector<Call>{{2, 0, "x"}, {3, 0, "y"}})) << "the script goes on with its next row";
}

TEST_F(ControlSetTest, TheTripsListRunsOnlyInFramesThePrincessCanBeSteered) {
  Record();
  hgtools::RealTimeTableWriter list;
  list.Row(CPrincessMapCtr::kUnmeasured, Timed(2, 0, "at the top"));
  list.Row(0, Timed(3, 0, "at the end"));
  LoadList(*Root().outwardEvents, list);
  Set().outward.Load("", Root().outwardEvents.get());
  // Not named again: making it is enough for the set to find the trip's distance.
  CPrincessMapCtr map;  // unmeasured: the remaining distance is the top value, outward
  static bool free = false;
  const PrincessControlChecks saved = GetPrincessControlChecks();
  // A copy of the installed checks with one entry replaced, so the others keep working during the
  // test.
  PrincessControlChecks checks = saved;
  checks.playerFree = [](const CPrincessPlayer&) { return free; };
  SetPrincessControlChecks(checks);
  int stand = 0;
  // The address stands for a princess who is present; the replaced check ignores its argument and
  // answers from the static flag, so the int is never read as a player.
  Root().registry.player = reinterpret_cast<CPrincessPlayer*>(&stand);

  Frame();
  EXPECT_TRUE(Calls().empty()) << "the princess is held: no list runs";
  Frame(CPrincessCtrlSet::kPause);
  EXPECT_TRUE(Set().fastForward) << "and pause fast-forwards";
  // Lets go of pause, so that the press further down is a new edge.
  Frame();
  // Switched off by hand, so that finding it off after the next press shows that the press left it
  // alone.
  Set().SetFastForward(false);
  free = true;
  Frame(CPrincessCtrlSet::kPause);
  EXPECT_EQ(Calls(), (std::vector<Call>{{2, 0, "at the top"}})) << "rows run down to the map's remaining distance";
  EXPECT_FALSE(Set().fastForward) << "pause is the battle's own while she can be steered";
  // The row at distance 0 is still to come, so the list has run its first row without finishing.
  EXPECT_FALSE(Set().outward.done);

  // The pointer leads to a local and the checks are global, so both are put back before the test
  // ends.
  Root().registry.player = nullptr;
  SetPrincessControlChecks(saved);
}

TEST_F(ControlSetTest, SetTableAttachesTheStagesListsAndScriptsByName) {
  hgtools::RealTimeTableWriter list;
  list.Row(10, Timed(2, 0));
  LoadList(*Root().outwardEvents, list);
  hgtools::UnrealTimeTableWriter script;
  script.Label("Start").Row(princesscontroltest::Cmd(0));
  eventtest::Provide(Root().stageScript->Table(), script.Bytes());

  PRINCESS_MAPSETTING stageRow{};
  std::strcpy(stageRow.outwardEvents, "events.dat");
  std::strcpy(stageRow.stageScript, "events.dat");
  std::memset(stageRow.returnEvents, 'x', sizeof stageRow.returnEvents);  // no terminator inside the field
  Root().currentStage = &stageRow;
  // Stands for a label left over from an earlier stage, which attaching new tables must drop.
  Set().SetPendingLabel("Old");
  Set().SetTable();
  EXPECT_STREQ(Set().PendingLabel(), "");
  EXPECT_EQ(Set().common.script, Root().commonScript.get());
  EXPECT_EQ(Set().outward.list, Root().outwardEvents.get());
  // The event list is ready to run as soon as it is attached, unlike the stage script, which stays
  // done until a label starts it.
  EXPECT_FALSE(Set().outward.done);
  EXPECT_EQ(Root().outwardEvents->RowCount(), 1);
  EXPECT_EQ(Set().returnTrip.list, Root().returnEvents.get());
  EXPECT_EQ(Root().returnEvents->RowCount(), 0) << "a name filling its field is read only inside it";
  EXPECT_EQ(Set().stage.script, Root().stageScript.get());
  EXPECT_EQ(Root().stageScript->LabelCount(), 1);
  EXPECT_TRUE(Set().stage.done) << "the stage script waits for a label";
  // The root points at a local row, which must not stay reachable after the test returns.
  Root().currentStage = nullptr;
}

}  // namespace
