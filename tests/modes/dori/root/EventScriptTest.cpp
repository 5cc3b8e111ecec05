// Tests of the quest root's event script: which rows of the scripts and time tables run in a frame, stop rows, the skip, the dispatcher and the event reserver.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/root/CEventReserver.h"
#include "platform/input/CWin32Input.h"
#include "tests/modes/dori/root/EventTestSupport.h"
#include "tests/modes/dori/root/QuestStatsFake.h"
#include "tests/support/LogRecorder.h"

namespace {

using eventroottest::Count;
using eventroottest::CountRow;
using hgtools::RealTimeTableWriter;
using hgtools::UnrealTimeTableWriter;

class EventScriptTest : public eventroottest::RootEventTest {};

TEST_F(EventScriptTest, RowsAtTheFullTimeRunOnTheFirstFrameOfPlayAndLaterRowsWait) {
  LoadStageTimes(RealTimeTableWriter().Row(30000, Count(1)).Row(29990, Count(10)));
  LoadTimes(root_->commonTimeTable, RealTimeTableWriter().Row(30000, Count(100)));
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 101);
  root_->QuestTimer().SetRemain(29990);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 111);
}

TEST_F(EventScriptTest, NothingRunsWhileTheFieldIsInactiveOrWithoutTheStageTimeTable) {
  LoadTimes(root_->commonTimeTable, RealTimeTableWriter().Row(30000, Count()));
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 0);  // no stage time table: no table runs

  LoadStageTimes(RealTimeTableWriter().Row(30000, Count()));
  root_->SetQuestFlags(CDoriZemra::kFieldActive, false);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 0);
  root_->SetQuestFlags(CDoriZemra::kFieldActive, true);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 2);
}

TEST_F(EventScriptTest, AStageTimeTableThatDidNotLoadStillLetsTheCommonTableRun) {
  LoadTimes(root_->commonTimeTable, RealTimeTableWriter().Row(30000, Count()));
  EXPECT_EQ(root_->stageTimeTable.Load("NoSuchTimes"), 0);
  ASSERT_FALSE(root_->stageTimeTable.IsLoaded());
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 1);
  root_->stageTimeTable.Release();
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 1) << "a released table holds the others again";
}

TEST_F(EventScriptTest, AFrameRunsAtMost256ScriptRowsAndTheRestTheNextFrame) {
  LoadStageTimes(RealTimeTableWriter());
  UnrealTimeTableWriter writer;
  writer.Label("Many", CountRow());
  for (int i = 1; i < 300; ++i) writer.Row(CountRow());
  LoadScript(root_->stageScript, writer);
  root_->SetEventMode(true);  // skipping: no row waits
  const hgtest::LogRecorder log;
  ASSERT_TRUE(root_->StartEventLabel("Many"));
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 256);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 300);
  EXPECT_EQ(root_->stageScript.RunningCount(), 0) << "the label ended";
  EXPECT_EQ(log.Count("256 rows in one frame"), 1u);
}

TEST_F(EventScriptTest, TimeRowConditionsReadTheEventFlagsAndAFailedRowIsConsumed) {
  struct Case {
    int32_t required;
    int32_t forbidden;
    bool runs;
  };
  global_->eventFlags->Set(5, 1);
  const Case cases[] = {
      {0, 0, true},       // 0 and below name no flag
      {-3, -1, true},
      {5, 0, true},       // required and set
      {6, 0, false},      // required and clear
      {0, 5, false},      // forbidden and set
      {0, 6, true},       // forbidden and clear
      {720, 0, false},    // a flag outside the set reads as clear...
      {0, 100000, true},  // ...so forbidding it holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "required " << c.required << " forbidden " << c.forbidden);
    hgtools::TimedRow row = Count();
    row.required = c.required;
    row.forbidden = c.forbidden;
    LoadStageTimes(RealTimeTableWriter().Row(30000, row));
    root_->encounterInterval = 0;
    root_->RunEventTables();
    EXPECT_EQ(root_->encounterInterval, c.runs ? 1 : 0);
    // Passed over once, the row never comes back, even when its flag is set later.
    global_->eventFlags->Set(6, 1);
    root_->RunEventTables();
    EXPECT_EQ(root_->encounterInterval, c.runs ? 1 : 0);
    global_->eventFlags->Set(6, 0);
  }
  EXPECT_FALSE(global_->eventFlags->Test(720));
}

TEST_F(EventScriptTest, AFrameRunsAtMost256TimeRowsAndTheRestTheNextFrame) {
  RealTimeTableWriter writer;
  for (int i = 0; i < 257; ++i) writer.Row(30000, Count());
  LoadStageTimes(writer);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 256);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 257);
}

TEST_F(EventScriptTest, AStopRowHoldsEveryTableUntilThePageWaitLetsGo) {
  hgtools::TimedRow stop = Count();
  stop.stopType = 1;
  LoadStageTimes(RealTimeTableWriter().Row(30000, stop).Row(30000, Count(10)));
  LoadTimes(root_->commonTimeTable, RealTimeTableWriter().Row(30000, Count(100)));
  hgtools::ScriptRow talk = CountRow(1000);
  talk.weight = 1;  // two frames at 60 frames a second
  LoadScript(root_->commonScript, UnrealTimeTableWriter().Label("Talk", talk).Row(CountRow(0)));
  root_->RunEventTables();
  // The stop ends the stage table's frame; the common table comes later in the frame.
  EXPECT_EQ(root_->encounterInterval, 101);
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kEventStop));

  // Neither a label started nor the next frames run anything while the row holds.
  root_->StartEventLabel("Talk");
  for (int frame = 0; frame < 5; ++frame) root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 101);

  // The page wait clears the stop when the player goes on: the script runs
  // first, and the time tables wait as long as it runs.
  root_->SetQuestFlags(CDoriZemra::kEventStop, false);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 1101);
  // Every script row waits at least a frame: the label's two, the last row's one.
  for (int frame = 0; frame < 2; ++frame) root_->RunEventTables();
  EXPECT_TRUE(root_->IsEventRunning());
  EXPECT_EQ(root_->encounterInterval, 1101);
  root_->RunEventTables();  // the script has ended: the stage table goes on
  EXPECT_EQ(root_->encounterInterval, 1111);
}

TEST_F(EventScriptTest, AStopRowWaitsForTheDecideKey) {
  CWin32Input& input = CWin32Input::Instance();
  input.ResetKeyLayout();
  input.Reset();
  compat::input::ScriptedInput& keys = compat::input::Scripted();
  const auto frame = [&](bool decide) {
    keys.ReleaseAllKeys();
    if (decide) keys.SetKey('C', true);  // the decide key's default
    input.Update();
    root_->RunEventTables();
  };
  hgtools::TimedRow stop = Count();
  stop.stopType = 1;
  LoadStageTimes(RealTimeTableWriter().Row(30000, stop).Row(30000, Count(10)));
  frame(false);
  for (int i = 0; i < 10; ++i) frame(false);
  EXPECT_EQ(root_->encounterInterval, 1);
  keys.SetKey('X', true);  // another key does not turn the page
  input.Update();
  root_->RunEventTables();
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kEventStop));

  frame(true);  // the page turns; the tables go on from the next frame
  EXPECT_FALSE(root_->QuestFlagOn(CDoriZemra::kEventStop));
  EXPECT_EQ(root_->encounterInterval, 1);
  frame(false);
  EXPECT_EQ(root_->encounterInterval, 11);
  keys.ReleaseAllKeys();
  input.Update();
}

TEST_F(EventScriptTest, AScriptStopRowRunsItsCommandAndActionThenHolds) {
  LoadStageTimes(RealTimeTableWriter().Row(0, Count()));  // due only when the time is out
  hgtools::ScriptRow stop = CountRow(5);
  stop.stopType = 1;
  stop.actionId = 42;
  LoadScript(root_->stageScript, UnrealTimeTableWriter().Label("Scene").Row(stop).Row(CountRow(7)));
  root_->StartEventLabel("Scene");
  root_->RunEventTables();  // the label row, then its one-frame wait
  root_->RunEventTables();
  EXPECT_EQ(root_->actions, std::vector<int32_t>{42});
  EXPECT_EQ(root_->intervalAtAction, std::vector<int32_t>{5});  // the command ran before the action
  EXPECT_EQ(root_->encounterInterval, 5);
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kEventStop));
  EXPECT_TRUE(root_->IsEventRunning());
}

TEST_F(EventScriptTest, AScriptAboutToClearOrMeetTheGhostTellsTheRecordedRun) {
  struct Case {
    bool meetsGhost;
    std::vector<std::pair<int32_t, int>> events;  // time, kind
  };
  for (const Case& c : {Case{false, {{4000, 26}}}, Case{true, {{4000, 1}}}}) {
    SCOPED_TRACE(c.meetsGhost);
    questtest::QuestServicesFake services;
    LoadStageTimes(RealTimeTableWriter().Row(0, Count()));  // due only when the time is out
    hgtools::ScriptRow clear;
    clear.kind = 25;  // the quest clear
    hgtools::ScriptRow met;
    met.kind = 30;
    met.sub = 7;
    UnrealTimeTableWriter script;
    script.Label("End");
    if (c.meetsGhost) script.Row(met);
    script.Row(clear);
    LoadScript(root_->stageScript, script);
    root_->QuestTimer().total = 4000.4f;
    root_->StartEventLabel("End");
    root_->RunEventTables();
    root_->RunEventTables();
    EXPECT_EQ(services.events, c.events);
  }
}

TEST_F(EventScriptTest, KindsWithoutAHandlerRunOnlyTheirAction) {
  for (int32_t kind : {2, 40, -1, 1000}) {
    SCOPED_TRACE(kind);
    root_->actions.clear();
    DoriEventCommand command;
    command.kind = kind;
    command.actionId = 7;
    root_->ExecEventCommand(command);
    EXPECT_EQ(root_->actions, std::vector<int32_t>{7});
  }
  DoriEventCommand none;
  none.kind = 2;
  root_->actions.clear();
  root_->ExecEventCommand(none);  // action -1: nothing runs
  EXPECT_TRUE(root_->actions.empty());
}

TEST_F(EventScriptTest, SkippingRunsTheStageScriptWithoutItsWaits) {
  LoadStageTimes(RealTimeTableWriter().Row(0, Count()));
  hgtools::ScriptRow slow = CountRow(1);
  slow.weight = 100;
  LoadScript(root_->stageScript, UnrealTimeTableWriter().Label("Slow").Row(slow).Row(slow).Row(slow));
  root_->StartEventLabel("Slow");
  root_->RunEventTables();  // the label row
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 1);  // the first row, then its long wait

  root_->SetEventMode(true);
  EXPECT_EQ(root_->skipping, 1);
  EXPECT_EQ(root_->pageCountdown, 1);
  root_->RunEventTables();
  EXPECT_EQ(root_->encounterInterval, 3);
  // The script has ended: the common time table's step, later in the frame, ends the skip.
  EXPECT_FALSE(root_->IsEventRunning());
  EXPECT_EQ(root_->skipping, 0);
  root_->SetEventMode(false);
  EXPECT_EQ(root_->pageCountdown, 0);
}

TEST_F(EventScriptTest, LabelsStartInBothScriptsAndClearTheSkipCounter) {
  LoadScript(root_->commonScript, UnrealTimeTableWriter().Label("Both", CountRow(1)));
  LoadScript(root_->stageScript, UnrealTimeTableWriter().Label("Both", CountRow(10)).Label("StageOnly"));
  root_->State().skipCounter = 30;
  EXPECT_TRUE(root_->StartEventLabel("Both"));
  EXPECT_EQ(root_->State().skipCounter, 0);
  EXPECT_EQ(root_->commonScript.RunningCount(), 1);
  EXPECT_EQ(root_->stageScript.RunningCount(), 1);
  EXPECT_FALSE(root_->StartEventLabel("Missing"));

  // The choice window counts as a running event too.
  root_->commonScript.StopAll();
  root_->stageScript.StopAll();
  root_->skipping = 1;
  root_->choiceWindowOpen = 1;
  EXPECT_TRUE(root_->IsEventRunning());
  EXPECT_EQ(root_->skipping, 1);
  root_->choiceWindowOpen = 0;
  EXPECT_FALSE(root_->IsEventRunning());
  EXPECT_EQ(root_->skipping, 0);
}

class EventReserverTest : public eventtest::EventTableTest {
 protected:
  void SetUp() override {
    eventtest::Provide(script_.Table(),
                       UnrealTimeTableWriter().Label("Open", CountRow()).Label("Later", CountRow()).Bytes());
    script_.Load("events.dat");
    reserver_.Init(&script_, &Flags());
  }
  CUnrealTimeTable script_;
  CEventReserver reserver_;
};

TEST_F(EventReserverTest, AReservationStartsItsLabelOnceItsFlagIsSet) {
  ASSERT_TRUE(reserver_.Reserve(3, 150, "Open"));
  EXPECT_TRUE(reserver_.Update());
  EXPECT_EQ(script_.RunningCount(), 0);
  Flags().Set(150, 1);
  EXPECT_TRUE(reserver_.Poll());  // the battle's name for the same step
  EXPECT_EQ(script_.RunningCount(), 1);
  EXPECT_EQ(reserver_.At(3).used, 0);
}

TEST_F(EventReserverTest, IndexesAndFlagsFromDataStayInsideTheReserver) {
  struct Case {
    int index;
    int32_t flag;
    bool kept;
  };
  const Case cases[] = {{0, 0, true},   {31, 719, true}, {32, 10, false}, {-1, 10, false},
                        {1000, 10, false}, {5, 720, false}, {5, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.flag);
    EXPECT_EQ(reserver_.Reserve(c.index, c.flag, "Later"), c.kept);
  }
  EXPECT_EQ(reserver_.At(5).used, 0);
  EXPECT_EQ(reserver_.At(-1).used, 0);

  // A label longer than a reservation holds is cut, never overrun.
  const std::string longLabel(200, 'L');
  ASSERT_TRUE(reserver_.Reserve(7, 1, longLabel.c_str()));
  EXPECT_EQ(std::string(reserver_.At(7).label), std::string(63, 'L'));

  CEventReserver idle;
  EXPECT_FALSE(idle.Reserve(0, 1, "Open"));
  EXPECT_FALSE(idle.Update());
}

}  // namespace
