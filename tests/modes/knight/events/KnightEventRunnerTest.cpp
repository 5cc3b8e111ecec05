// Tests of the knight's event runner: binding a stage's tables, due rows, stop rows and how they are let go, the label pass, rewinding and what counts as a running script.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/save/KnightSaveRecord.h"
#include "tests/modes/knight/events/KnightEventsFixture.h"

namespace {

using hgtools::RealTimeTableWriter;
using hgtools::UnrealTimeTableWriter;
using knightevents::FlagRow;
using knightevents::FlagScriptRow;

// The tests load small tables whose rows each set one numbered flag, advance the runner and read
// from the flags which rows ran. Frame sets the keys and calls KnightEvent_UpdateRTT, which takes
// the due rows of the real-time list and then lets the running labels go on. The time does not
// pass by itself; a test sets it on the battle's timer. A stop row raises a bit in the state's
// flags that holds both kinds of rows until it is let go. The binding tests further down let
// KnightEvent_Bind choose and load the tables instead.
class KnightEventRunnerTest : public knightevents::KnightEventsTest {};

TEST_F(KnightEventRunnerTest, RowsComeDueAsTheChantTimeFallsAndAFailingRowIsUsedUp) {
  // This row also requires flag 50, which is clear when the row comes due.
  hgtools::TimedRow guarded = FlagRow(3);
  guarded.required = 50;
  LoadTimes(RealTimeTableWriter().Row(30000, FlagRow(1)).Row(30000, FlagRow(2)).Row(20000, guarded).Row(15000, FlagRow(4)));
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_TRUE(Flag(2)) << "rows of one time run in one frame";
  // The time counts down, so a row is due once the remaining time has fallen to its own: 19990 is
  // past 20000 but not yet at 15000.
  battle_->timer->SetRemain(19990);
  Frame();
  EXPECT_FALSE(Flag(3)) << "flag 50 is clear";
  // The condition is met only now, after the row had its turn. It is not tried again, while the
  // row at 15000 runs as usual.
  global_->eventFlags->Set(50, 1);
  battle_->timer->SetRemain(10000);
  Frame();
  EXPECT_FALSE(Flag(3)) << "a row failing its conditions is used up";
  EXPECT_TRUE(Flag(4));
  // All four rows are behind the cursor, the failed one included.
  EXPECT_EQ(root_->rtt->cursor, 4) << "the holder follows the list";
}

TEST_F(KnightEventRunnerTest, NothingRunsWithoutALoadedListOrWhileTheEventsAreOff) {
  LoadScript(UnrealTimeTableWriter().Label("Go", FlagScriptRow(5)));
  // The label is started before there is a list. It stays pending through both idle frames and
  // runs in the last one, together with the list.
  root_->stageUtt->StartLabelHash("Go");
  Frame();
  EXPECT_FALSE(Flag(5)) << "without a real-time list not even the labels run";
  LoadTimes(RealTimeTableWriter().Row(30000, FlagRow(1)));
  State()->flags &= ~KnightEventState::kEventsRun;
  Frame();
  EXPECT_FALSE(Flag(1));
  State()->flags |= KnightEventState::kEventsRun;
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_TRUE(Flag(5));
}

TEST_F(KnightEventRunnerTest, AStopRowHoldsTheLabelsThatFrameAndDecideCountsOnceWhileHeld) {
  hgtools::TimedRow first = FlagRow(1);
  first.stopType = 1;
  hgtools::TimedRow second = FlagRow(2);
  second.stopType = 1;
  // All three rows share one time, so without the stops a single frame would run them all.
  LoadTimes(RealTimeTableWriter().Row(30000, first).Row(30000, second).Row(30000, FlagRow(3)));
  LoadScript(UnrealTimeTableWriter().Label("Go", FlagScriptRow(4)));
  root_->stageUtt->StartLabelHash("Go");
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_TRUE(Stopped());
  EXPECT_FALSE(Flag(2));
  EXPECT_FALSE(Flag(4)) << "the label script idles in the stop row's frame";
  // Another key, even over several frames, does not release the stop.
  for (int i = 0; i < 3; ++i) Frame({testkeys::kCancelKey});
  EXPECT_TRUE(Stopped());

  // The keys are set once and the runner is then called three times, so all three calls see the
  // same key press.
  PressOnly({testkeys::kDecideKey});
  KnightEvent_UpdateRTT(State());
  EXPECT_FALSE(Stopped()) << "decide lets it go";
  // Letting go used up the previous call. This one runs the second row, which stops the runner
  // again.
  KnightEvent_UpdateRTT(State());  // the battle may run the list twice in a frame
  EXPECT_TRUE(Flag(2));
  EXPECT_TRUE(Stopped());
  KnightEvent_UpdateRTT(State());
  EXPECT_TRUE(Stopped()) << "one press lets one stop row go";
  Frame({testkeys::kDecideKey});
  EXPECT_TRUE(Stopped()) << "nor does holding the key";
  // A frame without keys releases the key, so that the next frame holds a new press.
  Frame();
  Frame({testkeys::kDecideKey});
  EXPECT_FALSE(Stopped());
  // The press only lifts the stop; the third row and the waiting label run in the frame after it.
  Frame();
  EXPECT_TRUE(Flag(3));
  EXPECT_TRUE(Flag(4));
}

TEST_F(KnightEventRunnerTest, AStopRowPassesAtOnceWhileTheScriptsWaitsAreSkipped) {
  hgtools::ScriptRow hold = FlagScriptRow(1);
  hold.stopType = 1;
  // The list is empty but must be loaded, because without one the runner does not reach the
  // labels.
  LoadTimes(RealTimeTableWriter());
  LoadScript(UnrealTimeTableWriter().Label("Go", hold).Row(FlagScriptRow(2)));
  root_->stageUtt->StartLabelHash("Go");
  Frame();
  ASSERT_TRUE(Stopped());
  // Here the stop came from a label's row. Switching the waits off lifts it in the next frame, and
  // the second row follows one frame later.
  root_->stageUtt->SetWaitsEnabled(false);
  Frame();
  EXPECT_FALSE(Stopped()) << "no key needed";
  Frame();
  EXPECT_TRUE(Flag(2));
}

TEST_F(KnightEventRunnerTest, AnEndPassRowEndsTheLabelPassForTheFrame) {
  hgtools::ScriptRow endPass = FlagScriptRow(1);
  // Stop type 2 ends only this frame's pass. Unlike type 1 it leaves the stopped bit clear, so the
  // next frame goes on without a key.
  endPass.stopType = 2;
  LoadTimes(RealTimeTableWriter());
  LoadScript(UnrealTimeTableWriter().Label("Go", endPass).Row(FlagScriptRow(2)));
  root_->stageUtt->StartLabelHash("Go");
  Frame();
  EXPECT_TRUE(Flag(1));
  EXPECT_FALSE(Flag(2));
  EXPECT_FALSE(Stopped());
  EXPECT_TRUE(KnightEvent_ScriptRunning(State()));
  Frame();
  EXPECT_TRUE(Flag(2));
  Frame();
  EXPECT_FALSE(KnightEvent_ScriptRunning(State())) << "the label has run out";
}

TEST_F(KnightEventRunnerTest, ARewoundListRunsItsRowsAgainAgainstAFreshSpan) {
  LoadTimes(RealTimeTableWriter().Row(30000, FlagRow(1)).Row(0, FlagRow(2)));
  // With no time left both rows are due, so one frame takes the list to its end.
  battle_->timer->SetRemain(0);
  Frame();
  ASSERT_TRUE(Flag(2));
  // The flags are cleared so that rows running a second time can be seen.
  global_->eventFlags->Set(1, 0);
  global_->eventFlags->Set(2, 0);
  KnightEvent_RewindRTT(State());
  EXPECT_EQ(root_->rtt->cursor, 0);
  // The rewind moves only the cursor. Command 18 then fills the time to 30000, so just the first
  // row is due; at a remaining time of 0 both would run again at once.
  Run(18, 0);
  Frame();
  EXPECT_TRUE(Flag(1)) << "the first rows are due at once after a continue";
  EXPECT_FALSE(Flag(2));
}

// The stage row's tables: a real-time list and two label scripts, one for a stage not yet cleared.
class KnightEventBindTest : public knightevents::KnightEventsTest {
 protected:
  // Both scripts use the label "Go" but set different flags, 2 and 3, so starting "Go" reveals
  // which one was loaded. The tables are entered in the dictionary without an ending, while the
  // stage row names them with ".dat".
  KnightEventBindTest() {
    hgtools::ContainerWriter tables;
    tables.Add("stage_rtt", "", RealTimeTableWriter().Row(30000, FlagRow(1)).Bytes());
    tables.Add("stage_first", "", UnrealTimeTableWriter().Label("Go", FlagScriptRow(2)).Bytes());
    tables.Add("stage_again", "", UnrealTimeTableWriter().Label("Go", FlagScriptRow(3)).Bytes());
    GlobalCscv().Assign(tables.Bytes());
    std::snprintf(stage_.rttFile, sizeof stage_.rttFile, "stage_rtt.dat");
    std::snprintf(stage_.firstUtt, sizeof stage_.firstUtt, "stage_first.dat");
    std::snprintf(stage_.clearedUtt, sizeof stage_.clearedUtt, "stage_again.dat");
    // The number picks the stage's progress entry, which is why the tests below write to
    // stages[4].
    stage_.stage = 4;
    root_->currentStage = &stage_;
    root_->progress = &progress_;
  }
  // A test must set the stage's state and file names before this call, because binding reads them
  // to choose the script.
  void BindAndRunGo() {
    KnightEvent_Bind(State(), battle_.get(), root_.get(), battle_->timer.get());
    ASSERT_NE(State()->utt, nullptr);
    State()->utt->StartLabelHash("Go");
    Frame();
  }

  // Zeroed at the start, so a file name that is not filled in is empty.
  KNIGHT_MAPSETTING stage_{};
  KnightSaveRecord progress_{};
};

TEST_F(KnightEventBindTest, AStageLoadsItsListAndItsFirstScript) {
  progress_.stages[4].state = KnightStageEntry::kOpen;
  BindAndRunGo();
  EXPECT_EQ(State()->rtt, root_->rtt.get());
  EXPECT_EQ(State()->bannerSlot, 34);
  EXPECT_TRUE(Flag(1));
  EXPECT_TRUE(Flag(2));
  EXPECT_FALSE(Flag(3));
}

TEST_F(KnightEventBindTest, AClearedStageLoadsItsSecondScript) {
  progress_.stages[4].state = KnightStageEntry::kCleared;
  ASSERT_NE(root_->CurrentStageEntry(), nullptr);
  BindAndRunGo();
  EXPECT_TRUE(Flag(3));
  EXPECT_FALSE(Flag(2));
}

TEST_F(KnightEventBindTest, AClearedStageWithoutASecondScriptKeepsTheFirst) {
  progress_.stages[4].state = KnightStageEntry::kCleared;
  // An empty second name must not replace the script already chosen, even though the stage is
  // cleared.
  std::memset(stage_.clearedUtt, 0, sizeof stage_.clearedUtt);
  BindAndRunGo();
  EXPECT_TRUE(Flag(2));
}

TEST_F(KnightEventBindTest, FileNamesFillingTheirFieldsAreReadNoFurther) {
  // The whole field is filled, leaving no ending zero. A reader that looked for one would run on
  // into the next field.
  std::memset(stage_.rttFile, 'x', sizeof stage_.rttFile);
  std::memset(stage_.firstUtt, 'y', sizeof stage_.firstUtt);
  KnightEvent_Bind(State(), battle_.get(), root_.get(), battle_->timer.get());
  // A name that finds nothing still leaves a table in place, with no rows. The next test shows the
  // other case: an empty name leaves no table at all.
  EXPECT_EQ(root_->rtt->table.RowCount(), 0) << "no table of that name";
  EXPECT_EQ(State()->utt->RowCount(), 0);
}

TEST_F(KnightEventBindTest, AStageWithoutFileNamesHasNoListAndNoScript) {
  std::memset(stage_.rttFile, 0, sizeof stage_.rttFile);
  std::memset(stage_.firstUtt, 0, sizeof stage_.firstUtt);
  KnightEvent_Bind(State(), battle_.get(), root_.get(), battle_->timer.get());
  EXPECT_EQ(State()->rtt, nullptr);
  EXPECT_EQ(State()->utt, nullptr);
  // Both the frame and the label command have to cope with the null pointers left by the binding.
  Frame();
  Run(13, 0, "Go");  // a label command finds no table
  EXPECT_FALSE(KnightEvent_ScriptRunning(State()));
}

}  // namespace
