// Tests of the evil-lord event runner: which real-time and label-script rows run in a frame, stop rows and their wait, and the skip key.
#include <gtest/gtest.h>

#include "tests/modes/evillord/events/SatanEventsFixture.h"
#include "tests/support/LogRecorder.h"

namespace {

using hgtools::RealTimeTableWriter;
using hgtools::UnrealTimeTableWriter;
using satanevents::FlagRow;
using satanevents::FlagScriptRow;

// Rows that set a flag serve as traces: a flag tells whether its row ran, and in which frame. A
// frame takes the due time rows first, then the common script, then the stage script.
class SatanBattleEventsRunnerTest : public satanevents::SatanEventsTest {};

TEST_F(SatanBattleEventsRunnerTest, TimeRowsComeDueAsTheCountdownFallsAndRowsOfOneTimeRunInTableOrder) {
  // Rows of one time: the second clears what the first set.
  LoadTimes(RealTimeTableWriter()
                .Row(30000, FlagRow(1))
                .Row(25000, FlagRow(2))
                .Row(25000, FlagRow(2, false))
                .Row(25000, FlagRow(3)));
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_FALSE(Flag(3));
  // The countdown falls, so a row is due once the remaining time is at or below its own: 25010 is
  // still too early for 25000.
  battle_->timer->SetRemain(25010);
  Frame();
  EXPECT_FALSE(Flag(3)) << "not due before its time";
  battle_->timer->SetRemain(25000);
  Frame();
  // Flag 2 ends up clear only if the setting row ran before the clearing one, which proves the
  // table order.
  EXPECT_FALSE(Flag(2));
  EXPECT_TRUE(Flag(3));
  EXPECT_EQ(root_->rtt->table.Cursor(), 4);
  EXPECT_EQ(root_->rtt->table.LastTime(), 25000);
}

TEST_F(SatanBattleEventsRunnerTest, ARowFailingItsConditionsIsUsedUpAndNeverRunsLater) {
  struct Case {
    int32_t required;
    int32_t forbidden;
    bool runs;
  };
  global_->eventFlags->Set(5, 1);
  // Zero and negative numbers ask for no condition. Flag 5 is the only condition flag set at this
  // point, so requiring 6 or 720 fails and forbidding 6 passes.
  const Case cases[] = {
      {0, 0, true}, {-1, -7, true}, {5, 0, true}, {6, 0, false}, {0, 5, false}, {0, 6, true}, {720, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "required " << c.required << " forbidden " << c.forbidden);
    global_->eventFlags->Set(10, 0);
    hgtools::TimedRow row = FlagRow(10);
    row.required = c.required;
    row.forbidden = c.forbidden;
    LoadTimes(RealTimeTableWriter().Row(30000, row));
    Frame();
    EXPECT_EQ(Flag(10), c.runs);
    // Now the row that required flag 6 would pass. It still must not run, because the cursor moved
    // past it when it failed.
    global_->eventFlags->Set(6, 1);
    global_->eventFlags->Set(10, 0);
    Frame();
    EXPECT_FALSE(Flag(10)) << "a due row is taken once";
    // Cleared again, since the next cases expect flag 6 to be unset.
    global_->eventFlags->Set(6, 0);
  }
}

TEST_F(SatanBattleEventsRunnerTest, AFrameTakesAt256TimeRowsAndTheRestNextFrame) {
  // All 257 rows are due at once. The first 256 use up the frame's limit, and the last one, alone
  // in setting flag 2, has to wait.
  RealTimeTableWriter writer;
  for (int i = 0; i < 256; ++i) writer.Row(30000, FlagRow(1));
  writer.Row(30000, FlagRow(2));
  LoadTimes(writer);
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_FALSE(Flag(2));
  Frame();
  EXPECT_TRUE(Flag(2));
}

// The stop row carries out its own command before it holds, so flag 1 is set while everything
// after it waits.
TEST_F(SatanBattleEventsRunnerTest, AStopRowHoldsBothScriptsThatFrameAndWaitsForDecide) {
  hgtools::TimedRow stop = FlagRow(1);
  stop.stopType = 1;
  LoadTimes(RealTimeTableWriter().Row(30000, stop).Row(30000, FlagRow(2)));
  LoadScript(*root_->commonUtt, UnrealTimeTableWriter().Label("Go", FlagScriptRow(3)));
  LoadScript(*root_->stageUtt, UnrealTimeTableWriter().Label("Go", FlagScriptRow(4)));
  // Starts the label in the common and the stage script alike, which is why flags 3 and 4 are both
  // expected at the end.
  battle_->StartLabel("Go");
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_TRUE(Stopped());
  EXPECT_FALSE(Flag(2));
  EXPECT_FALSE(Flag(3)) << "the common script idles in the stop row's frame";
  EXPECT_FALSE(Flag(4)) << "so does the stage script";
  // The back key does not release the hold, however many frames it is down.
  for (int i = 0; i < 3; ++i) Frame({testkeys::kCancelKey});
  EXPECT_TRUE(Stopped());
  Frame({testkeys::kDecideKey});
  EXPECT_FALSE(Stopped());
  EXPECT_FALSE(Flag(2)) << "the frame of the release runs nothing more";
  Frame();
  EXPECT_TRUE(Flag(2));
  EXPECT_TRUE(Flag(3));
  EXPECT_TRUE(Flag(4));
}

TEST_F(SatanBattleEventsRunnerTest, ScriptStopTypesHoldTheRunnerOrEndOnlyThatScriptsPass) {
  hgtools::ScriptRow hold = FlagScriptRow(1);
  // Stop type 1 holds the whole runner until decide; type 2 below ends only its own script's pass
  // for the frame.
  hold.stopType = 1;
  LoadScript(*root_->commonUtt, UnrealTimeTableWriter().Label("Go", hold).Row(FlagScriptRow(2)));
  hgtools::ScriptRow endPass = FlagScriptRow(3);
  endPass.stopType = 2;
  LoadScript(*root_->stageUtt, UnrealTimeTableWriter().Label("Other", endPass).Row(FlagScriptRow(4)));
  // The labels differ, so each script is started through its own table.
  root_->commonUtt->StartLabelHash("Go");
  root_->stageUtt->StartLabelHash("Other");
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_TRUE(Stopped());
  EXPECT_FALSE(Flag(3)) << "a hold in the common script keeps the stage script from its pass";
  // This frame only releases the hold. The next one runs the rest of the common script and the
  // stage script's first row, which ends the pass before flag 4; that remaining row keeps the
  // event running.
  Frame({testkeys::kDecideKey});
  Frame();
  EXPECT_TRUE(Flag(2));
  EXPECT_TRUE(Flag(3));
  EXPECT_FALSE(Flag(4)) << "an end-pass row ends the stage script's pass for the frame";
  EXPECT_TRUE(battle_->IsEventRunning());
}

TEST_F(SatanBattleEventsRunnerTest, TheSkipKeyTogglesSkippingAndASkippedStopRowHoldsTwoFrames) {
  hgtools::TimedRow stop = FlagRow(1);
  stop.stopType = 1;
  // Two stop rows are needed: the first is released by switching the skip on, and the second is
  // met while skipping.
  LoadTimes(RealTimeTableWriter().Row(30000, stop).Row(30000, stop).Row(30000, FlagRow(2)));
  LoadScript(*root_->stageUtt, UnrealTimeTableWriter().Label("Go", FlagScriptRow(3)));
  Frame();
  ASSERT_TRUE(Stopped());

  // Not armed (a new battle is armed; a Big-4 attack disarms it): the key turns nothing on.
  battle_->events.skipArmed = 0;
  PressOnly({testkeys::kPauseKey});
  battle_->UpdateSkipKey();
  EXPECT_EQ(battle_->events.skipOn, 0);
  EXPECT_TRUE(Stopped());

  battle_->events.skipArmed = 1;
  // A frame with no key down has to come between, or the key would count as held and not as newly
  // pressed.
  PressOnly({});
  PressOnly({testkeys::kPauseKey});
  battle_->UpdateSkipKey();
  EXPECT_EQ(battle_->events.skipOn, 1);
  EXPECT_EQ(battle_->events.skipCounter, 1);
  EXPECT_FALSE(Stopped()) << "skipping lets a held runner go";

  // The stop row's own frame is the first of its two held frames and the next is the second. The
  // third frame lets go.
  Frame();  // the second stop row
  ASSERT_TRUE(Stopped());
  Frame();
  EXPECT_TRUE(Stopped());
  Frame();
  EXPECT_FALSE(Stopped()) << "a skipped stop row holds two frames";
  EXPECT_EQ(battle_->events.skipCounter, 1);

  // A new press switches skipping off and clears its counter, too.
  PressOnly({});
  PressOnly({testkeys::kPauseKey});
  battle_->UpdateSkipKey();
  EXPECT_EQ(battle_->events.skipOn, 0);
  EXPECT_EQ(battle_->events.skipCounter, 0);
}

TEST_F(SatanBattleEventsRunnerTest, SkippingDropsTheStageScriptsWaitsOnly) {
  hgtools::ScriptRow slow = FlagScriptRow(1);
  slow.weight = 59;  // a second at 60 frames a second
  LoadScript(*root_->commonUtt, UnrealTimeTableWriter().Label("Go", slow).Row(FlagScriptRow(2)));
  LoadScript(*root_->stageUtt, UnrealTimeTableWriter().Label("Go", slow).Row(FlagScriptRow(3)));
  battle_->StartLabel("Go");
  battle_->events.skipArmed = 1;
  PressOnly({testkeys::kPauseKey});
  battle_->UpdateSkipKey();
  ASSERT_EQ(battle_->events.skipOn, 1);
  // Three frames are far fewer than the wait set above, so flag 3 can only mean that the stage
  // script's wait was dropped.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(Flag(3)) << "the stage script runs on without waiting";
  EXPECT_FALSE(Flag(2)) << "the common script still waits";
}

TEST_F(SatanBattleEventsRunnerTest, AScriptThatNeverWaitsRunsAtMost256RowsAFrame) {
  UnrealTimeTableWriter writer;
  writer.Label("Loop", FlagScriptRow(1));
  // Jumps back to the label, so the script has no last row.
  hgtools::ScriptRow again{.kind = 13, .texts = {"Loop", "", "", ""}};
  writer.Row(again);
  LoadScript(*root_->stageUtt, writer);
  // With waits off nothing ends the pass by itself; only the limit of 256 rows lets the frame
  // finish.
  root_->stageUtt->SetWaitsEnabled(false);
  root_->stageUtt->StartLabelHash("Loop");
  // Created before the frames so that it sees their messages. Both frames reach the limit, yet
  // only the first may write to the log.
  const hgtest::LogRecorder log;
  Frame();
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_EQ(log.Count("rows in one frame"), 1u) << "logged once while it goes on";
}

}  // namespace
