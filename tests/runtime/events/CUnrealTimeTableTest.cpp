// Label scripts: starting labels, fetching due rows frame by frame, waits scaled to the frame rate, row conditions, run slots and the weight test.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/util/Crc32.h"
#include "tests/runtime/events/EventTableFixture.h"

namespace {

using eventtest::EventTableTest;
using hgtools::ScriptRow;
using hgtools::UnrealTimeTableWriter;

// A row told apart by its command kind.
ScriptRow Cmd(int32_t kind, int32_t weight = -1) { return {.weight = weight, .kind = kind}; }

class CUnrealTimeTableTest : public EventTableTest {
 protected:
  void Load(const UnrealTimeTableWriter& writer) {
    eventtest::Provide(table_.Table(), writer.Bytes());
    table_.Load("events.dat");
  }
  // One frame of a mode's event pump: the kinds of the rows it executes.
  std::vector<int> Pump() {
    std::vector<int> kinds;
    table_.Tick();
    while (const UNREALTIME_TBL* row = table_.GetNext()) {
      kinds.push_back(row->kind);
      if (kinds.size() > 100) break;
    }
    return kinds;
  }

  CUnrealTimeTable table_;
};

TEST_F(CUnrealTimeTableTest, AScriptRunsFromItsLabelRowToTheNextLabel) {
  Load(UnrealTimeTableWriter()
           .Label("Start", Cmd(1))
           .Row(Cmd(2))
           .Row(Cmd(3))
           .Label("Other", Cmd(9))
           .Row(Cmd(10)));
  EXPECT_EQ(table_.RowCount(), 5);
  EXPECT_EQ(table_.LabelCount(), 2);
  EXPECT_EQ(table_.LabelRow(1), 3);
  EXPECT_EQ(table_.Slot(1)->labelIndex, -1);
  EXPECT_EQ(Pump(), std::vector<int>{});

  EXPECT_TRUE(table_.StartLabel("Start"));
  EXPECT_EQ(table_.RunningCount(), 1);
  EXPECT_STREQ(table_.Slot(0)->labelName, "Start");
  EXPECT_EQ(Pump(), (std::vector<int>{1, 2, 3}));  // weights of -1 wait no frame
  EXPECT_FALSE(table_.Slot(0)->active);            // the script ended and freed its slot
  EXPECT_EQ(table_.Slot(0)->labelIndex, -1);
  EXPECT_EQ(table_.RunningCount(), 0);

  EXPECT_FALSE(table_.StartLabel("start"));  // names compare exactly
  EXPECT_FALSE(table_.StartLabelHash("Nothing"));
  EXPECT_TRUE(table_.StartLabelHash("Other"));
  EXPECT_EQ(Pump(), (std::vector<int>{9, 10}));
}

TEST_F(CUnrealTimeTableTest, TheLastLabelEndsWithTheTable) {
  Load(UnrealTimeTableWriter().Label("Only", Cmd(1)).Row(Cmd(2)));
  ASSERT_TRUE(table_.StartLabel("Only"));
  EXPECT_EQ(Pump(), (std::vector<int>{1, 2}));
  EXPECT_EQ(table_.RunningCount(), 0);
  EXPECT_EQ(Pump(), std::vector<int>{});
}

struct WaitCase {
  int frameRate;
  int32_t weight;
  int frames;  // waited after the row
};

TEST_F(CUnrealTimeTableTest, AWaitIsTheRowsWeightScaledToTheFrameRate) {
  const WaitCase cases[] = {
      {60, 0, 1}, {60, 59, 60}, {50, 59, 50}, {50, 0, 0}, {60, -1, 0}, {60, -500, 0}, {60, INT_MAX, INT_MAX},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameRate << " fps, weight " << c.weight);
    CurrentGameContext().frameRate = c.frameRate;
    Load(UnrealTimeTableWriter().Label("Wait", Cmd(1, c.weight)).Row(Cmd(2)));
    ASSERT_TRUE(table_.StartLabel("Wait"));
    if (c.frames == 0) {
      EXPECT_EQ(Pump(), (std::vector<int>{1, 2}));  // the next row follows in the same frame
      continue;
    }
    EXPECT_EQ(Pump(), std::vector<int>{1});
    EXPECT_EQ(table_.Slot(0)->wait, c.frames);
    if (c.frames > 100) continue;
    for (int frame = 1; frame < c.frames; ++frame) ASSERT_EQ(Pump(), std::vector<int>{}) << "frame " << frame;
    EXPECT_EQ(Pump(), std::vector<int>{2});
  }
}

TEST_F(CUnrealTimeTableTest, WaitsCanBeTurnedOffOrCutToOneFrame) {
  Load(UnrealTimeTableWriter().Label("Slow", Cmd(1, 100)).Row(Cmd(2, 100)).Row(Cmd(3, 100)));
  table_.SetOneFrameWaits(true);
  ASSERT_TRUE(table_.StartLabel("Slow"));
  EXPECT_EQ(Pump(), std::vector<int>{1});
  EXPECT_EQ(Pump(), std::vector<int>{2});
  table_.SetWaitsEnabled(false);
  EXPECT_EQ(Pump(), std::vector<int>{3});

  table_.StopAll();  // waits on again, one-frame waits off, nothing running
  EXPECT_EQ(table_.RunningCount(), 0);
  ASSERT_TRUE(table_.StartLabel("Slow"));
  EXPECT_EQ(Pump(), std::vector<int>{1});
  EXPECT_EQ(table_.Slot(0)->wait, 101);
}

struct ConditionCase {
  int32_t required;
  int32_t forbidden;
  bool classicLook;
  bool holds;
};

// Flag 5 is set, every other flag clear.
TEST_F(CUnrealTimeTableTest, RowConditionsTestTheLookFlagAndTheEventFlags) {
  constexpr int32_t kNewLook = CUnrealTimeTable::kNewLook;
  constexpr int32_t kClassic = CUnrealTimeTable::kClassicLook;
  const ConditionCase cases[] = {
      {0, 0, false, true},         {-7, -7, true, true},
      {kNewLook, 0, false, true},  {kNewLook, 0, true, false},
      {kClassic, 0, false, false}, {kClassic, 0, true, true},
      {0, kNewLook, false, false}, {0, kNewLook, true, true},
      {0, kClassic, false, true},  {0, kClassic, true, false},
      {5, 0, false, true},         {6, 0, false, false},
      {0, 5, false, false},        {0, 6, false, true},
      {5, 6, false, true},         {5, 5, false, false},
      {719, 0, false, false},      {720, 0, false, false},  // outside the flag set: reads as clear
      {0, 720, false, true},       {0x7FFFFFFF, 0, false, false},
  };
  ASSERT_TRUE(Flags().Set(5, 1));
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.required << " / " << c.forbidden << (c.classicLook ? ", classic" : ""));
    SetLookFlag(c.classicLook);
    UNREALTIME_TBL row = UnrealTimeTableWriter::MakeRow(1, 0, {.required = c.required, .forbidden = c.forbidden});
    EXPECT_EQ(CUnrealTimeTable::ConditionsHold(row), c.holds);
  }
  // Without the game state's flag set every flag reads as clear.
  Global::DeleteInstance();
  EXPECT_FALSE(CUnrealTimeTable::ConditionsHold(UnrealTimeTableWriter::MakeRow(1, 0, {.required = 5})));
  EXPECT_TRUE(CUnrealTimeTable::ConditionsHold(UnrealTimeTableWriter::MakeRow(1, 0, {.forbidden = 5})));
}

TEST_F(CUnrealTimeTableTest, RowsWhoseConditionsFailArePassedOver) {
  Load(UnrealTimeTableWriter()
           .Label("Mixed", Cmd(1))
           .Row({.required = 9, .kind = 2})
           .Row({.forbidden = 8, .weight = -1, .kind = 3})
           .Label("Never", {.required = 9, .kind = 5})
           .Row({.required = 9, .kind = 6}));
  ASSERT_TRUE(Flags().Set(8, 1));
  ASSERT_TRUE(table_.StartLabel("Mixed"));
  EXPECT_EQ(Pump(), std::vector<int>{1});

  // A label whose rows all fail ends at once: the first fetch frees its slot.
  table_.StopAll();
  ASSERT_TRUE(table_.StartLabel("Never"));
  table_.Tick();
  EXPECT_EQ(table_.GetNext(), nullptr);
  EXPECT_FALSE(table_.Slot(0)->active);
  EXPECT_EQ(table_.RunningCount(), 0);
}

TEST_F(CUnrealTimeTableTest, FlagNumbersOutsideTheFlagSetAreReportedOncePerLoad) {
  Load(UnrealTimeTableWriter()
           .Label("Far", {.required = 720, .kind = 1})
           .Row({.forbidden = 100000, .kind = 2})
           .Row({.required = CUnrealTimeTable::kClassicLook, .forbidden = 719, .kind = 3}));
  ASSERT_EQ(log_.Count(), 1u);
  EXPECT_NE(log_.Lines()[0].find("2 rows"), std::string::npos);
  ASSERT_TRUE(table_.StartLabel("Far"));
  EXPECT_EQ(Pump(), std::vector<int>{2});  // 720 reads clear: required fails, forbidden holds
  EXPECT_EQ(log_.Count(), 1u);
}

TEST_F(CUnrealTimeTableTest, StartingARunningLabelRestartsItsSlot) {
  Load(UnrealTimeTableWriter().Label("A", Cmd(1, 0)).Row(Cmd(2, 0)).Row(Cmd(3)).Label("B", Cmd(7, 0)).Row(Cmd(8)));
  table_.SetParallel(true);
  ASSERT_TRUE(table_.StartLabel("A"));
  EXPECT_EQ(Pump(), std::vector<int>{1});
  EXPECT_EQ(Pump(), std::vector<int>{2});
  ASSERT_TRUE(table_.StartLabel("A"));
  EXPECT_EQ(table_.RunningCount(), 1);
  EXPECT_EQ(table_.Slot(0)->rowCursor, 0);
  EXPECT_EQ(table_.Slot(1)->labelIndex, -1);

  // Another label takes the next free slot, and both run in the same frames.
  ASSERT_TRUE(table_.StartLabel("B"));
  EXPECT_EQ(table_.RunningCount(), 2);
  EXPECT_EQ(table_.Slot(1)->labelIndex, 1);
  EXPECT_EQ(Pump(), (std::vector<int>{1, 7}));
  EXPECT_EQ(Pump(), (std::vector<int>{2, 8}));  // B ends after its row...
  EXPECT_EQ(Pump(), (std::vector<int>{3}));     // ...A after this one
  EXPECT_EQ(table_.RunningCount(), 0);

  // A label started again after its script ended takes the first free slot.
  table_.EndSlot(0);
  ASSERT_TRUE(table_.StartLabel("B"));
  EXPECT_EQ(table_.Slot(0)->labelIndex, 1);
}

TEST_F(CUnrealTimeTableTest, ALabelRunningInTwoSlotsRestartsInTheFirst) {
  Load(UnrealTimeTableWriter().Label("A", Cmd(1, 0)).Label("B", Cmd(7, 0)).Row(Cmd(8, 0)).Row(Cmd(9)));
  table_.SetParallel(true);
  ASSERT_TRUE(table_.StartLabel("A"));
  ASSERT_TRUE(table_.StartLabel("B"));
  table_.EndSlot(0);
  // Without the parallel flag the running B in slot 1 is out of reach: B starts again in slot 0.
  table_.SetParallel(false);
  ASSERT_TRUE(table_.StartLabel("B"));
  EXPECT_EQ(table_.RunningCount(), 2);
  EXPECT_EQ(table_.Slot(0)->labelIndex, 1);
  table_.SetParallel(true);
  EXPECT_EQ(Pump(), (std::vector<int>{7, 7}));
  ASSERT_TRUE(table_.StartLabel("B"));
  EXPECT_EQ(table_.Slot(0)->rowCursor, 0);
  EXPECT_EQ(table_.Slot(1)->rowCursor, 1);
  // With slot 0 ended, the run in slot 1 is the one restarted.
  table_.EndSlot(0);
  ASSERT_TRUE(table_.StartLabel("B"));
  EXPECT_EQ(table_.RunningCount(), 1);
  EXPECT_FALSE(table_.Slot(0)->active);
  EXPECT_EQ(table_.Slot(1)->rowCursor, 0);
}

TEST_F(CUnrealTimeTableTest, FreedSlotsAreTakenLowestFirstWhateverOrderTheyWereFreedIn) {
  // Five labels, A to D running in slots 0 to 3; the slots ended in this
  // order are started again by their own labels in the same order.
  const std::vector<int> cases[] = {{3, 1, 2}, {0, 3, 2, 1}, {2, 0}, {1}};
  UnrealTimeTableWriter writer;
  for (int label = 0; label < 5; ++label) writer.Label(std::string(1, static_cast<char>('A' + label)), Cmd(label));
  for (const std::vector<int>& freed : cases) {
    Load(writer);
    table_.SetParallel(true);
    for (const char* label : {"A", "B", "C", "D"}) ASSERT_TRUE(table_.StartLabel(label));
    for (int slot : freed) table_.EndSlot(slot);
    std::vector<int> lowestFirst = freed;
    std::sort(lowestFirst.begin(), lowestFirst.end());
    for (size_t i = 0; i < freed.size(); ++i) {
      ASSERT_TRUE(table_.StartLabel(std::string(1, static_cast<char>('A' + freed[i])).c_str()));
      EXPECT_EQ(table_.Slot(lowestFirst[i])->labelIndex, freed[i]) << "start " << i << " after freeing " << freed[0];
    }
    // The slot never taken is the last one free.
    ASSERT_TRUE(table_.StartLabel("E"));
    EXPECT_EQ(table_.Slot(4)->labelIndex, 4);
    EXPECT_EQ(table_.RunningCount(), 5);
  }
}

TEST_F(CUnrealTimeTableTest, WithoutTheParallelFlagOnlyTheFirstSlotRuns) {
  Load(UnrealTimeTableWriter().Label("A", Cmd(1, 0)).Row(Cmd(2)).Label("B", Cmd(7)));
  ASSERT_FALSE(table_.Parallel());
  ASSERT_TRUE(table_.StartLabel("A"));
  EXPECT_TRUE(table_.StartLabel("B"));  // it matched, and is ignored
  EXPECT_EQ(table_.RunningCount(), 1);
  EXPECT_EQ(table_.Slot(0)->labelIndex, 0);
  EXPECT_EQ(table_.Slot(1)->labelIndex, -1);
  EXPECT_EQ(Pump(), std::vector<int>{1});
  EXPECT_EQ(Pump(), std::vector<int>{2});
  ASSERT_TRUE(table_.StartLabel("B"));
  EXPECT_EQ(Pump(), std::vector<int>{7});
}

TEST_F(CUnrealTimeTableTest, LabelsOfOneNameAllStart) {
  Load(UnrealTimeTableWriter().Label("Twin", Cmd(1)).Label("Twin", Cmd(2)).Label("Else", Cmd(3)));
  table_.SetParallel(true);
  EXPECT_TRUE(table_.StartLabelHash("Twin"));
  EXPECT_EQ(table_.RunningCount(), 2);
  EXPECT_EQ(Pump(), std::vector<int>{1});  // the ending script stops this frame's fetch
  EXPECT_EQ(Pump(), std::vector<int>{2});
}

TEST_F(CUnrealTimeTableTest, SlotsCanBeSkippedAndEnded) {
  Load(UnrealTimeTableWriter().Label("A", Cmd(1, -1)).Row(Cmd(2)).Label("B", Cmd(7, -1)).Row(Cmd(8)));
  table_.SetParallel(true);
  table_.StartLabel("A");
  table_.StartLabel("B");
  table_.Tick();
  ASSERT_EQ(table_.GetNext()->kind, 1);
  table_.SkipSlot();  // the rest of A waits for the next frame
  EXPECT_EQ(table_.GetNext()->kind, 7);
  table_.EndSlot(1);
  EXPECT_EQ(table_.RunningCount(), 1);
  EXPECT_EQ(table_.GetNext(), nullptr);
  table_.EndSlot(1);   // an empty slot: nothing more to end
  table_.EndSlot(-1);  // no such slot
  table_.EndSlot(99);
  EXPECT_EQ(table_.RunningCount(), 1);
  EXPECT_EQ(Pump(), std::vector<int>{2});
}

TEST_F(CUnrealTimeTableTest, PendingRowsAreLookedForInJustStartedScripts) {
  Load(UnrealTimeTableWriter()
           .Label("Shop", {.weight = 0, .kind = 1})
           .Row({.kind = 40, .sub = 2})
           .Label("Talk", {.kind = 50, .sub = 1}));
  table_.SetParallel(true);
  EXPECT_FALSE(table_.HasPendingRow(40, 2));
  ASSERT_TRUE(table_.StartLabel("Shop"));
  table_.Tick();
  EXPECT_TRUE(table_.HasPendingRow(40, 2));
  EXPECT_FALSE(table_.HasPendingRow(40, 3));
  EXPECT_FALSE(table_.HasPendingRow(50, 1));  // no running script has it
  ASSERT_EQ(table_.GetNext()->kind, 1);       // the label row taken, the cursor moved on to slot 1
  EXPECT_TRUE(table_.HasPendingRow(40, 2));
  EXPECT_EQ(Pump(), std::vector<int>{40});  // the shop row taken: no longer just started
  EXPECT_EQ(table_.Slot(0)->rowCursor, 2);
  EXPECT_FALSE(table_.HasPendingRow(40, 2));
}

// Label "L" and that many rows of no weight.
UnrealTimeTableWriter Script(int rows) {
  UnrealTimeTableWriter writer;
  writer.Label("L", Cmd(1, 0));
  for (int i = 0; i < rows; ++i) writer.Row(Cmd(2, 0));
  return writer;
}

TEST_F(CUnrealTimeTableTest, TheWeightTestSumsTheRowsAheadThatHold) {
  struct Case {
    const char* what;
    UnrealTimeTableWriter table;
    bool over;
  };
  const Case cases[] = {
      {"30 in all", UnrealTimeTableWriter().Label("L", Cmd(1, 10)).Row(Cmd(2, 10)).Row(Cmd(3, 10)), false},
      {"31 in all", UnrealTimeTableWriter().Label("L", Cmd(1, 10)).Row(Cmd(2, 10)).Row(Cmd(3, 11)), true},
      {"an exclusive row", UnrealTimeTableWriter().Label("L", Cmd(1)).Row({.stopType = 1}), true},
      {"rows that fail count for nothing",
       UnrealTimeTableWriter().Label("L", Cmd(1)).Row({.required = 3, .stopType = 1, .weight = 50}), false},
      {"negative weights add nothing", UnrealTimeTableWriter().Label("L", Cmd(1, 31)).Row(Cmd(2, -40)), true},
      {"other labels do not count", UnrealTimeTableWriter().Label("L", Cmd(1)).Label("M", Cmd(2, 99)), false},
      {"the 256th row of the script counts", Script(254).Row(Cmd(2, 31)), true},
      {"rows past it do not", Script(255).Row(Cmd(2, 31)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.table);
    EXPECT_FALSE(table_.IsWeightOver());  // nothing runs
    ASSERT_TRUE(table_.StartLabel("L"));
    EXPECT_EQ(table_.IsWeightOver(), c.over);
  }
}

TEST_F(CUnrealTimeTableTest, MissingAndMalformedTablesHoldNoScripts) {
  table_.Load("absent.dat");
  EXPECT_EQ(table_.RowCount(), 0);
  EXPECT_FALSE(table_.StartLabel("A"));
  EXPECT_EQ(table_.GetNext(), nullptr);
  EXPECT_FALSE(table_.IsWeightOver());
  table_.Load("");
  table_.Load(nullptr);
  EXPECT_EQ(log_.Count(), 0u);

  hgtools::TableWriter wrong(560);
  wrong.Add(std::vector<uint8_t>(560, 0));
  eventtest::Provide(table_.Table(), wrong.Bytes());
  table_.Load("events.dat");
  EXPECT_EQ(log_.Count(), 1u);
  EXPECT_EQ(table_.RowCount(), 0);
  EXPECT_EQ(table_.LabelCount(), 0);
  EXPECT_FALSE(table_.StartLabel(""));
}

TEST_F(CUnrealTimeTableTest, TextsFromDataEndInsideTheirFields) {
  UNREALTIME_TBL label = UnrealTimeTableWriter::MakeRow(0, 0, Cmd(1));
  std::fill(std::begin(label.name), std::end(label.name), 'L');
  for (auto& text : label.text) std::fill(std::begin(text), std::end(text), 'T');
  label.nameHash = 0x12345678u;
  Load(UnrealTimeTableWriter().AddRow(label));
  const std::string name(17, 'L');
  EXPECT_STREQ(table_.Row(0)->name, name.c_str());
  EXPECT_EQ(table_.Row(0)->nameHash, CalcCrc32String(name.c_str()));
  EXPECT_EQ(std::string(table_.Row(0)->text[3]), std::string(127, 'T'));
  EXPECT_TRUE(table_.StartLabelHash(name.c_str()));
  EXPECT_STREQ(table_.Slot(0)->labelName, name.c_str());
}

TEST_F(CUnrealTimeTableTest, ClearFreesEverything) {
  Load(UnrealTimeTableWriter().Label("A", Cmd(1)));
  ASSERT_TRUE(table_.StartLabel("A"));
  table_.Clear();
  EXPECT_EQ(table_.RowCount(), 0);
  EXPECT_EQ(table_.LabelCount(), 0);
  EXPECT_EQ(table_.RunningCount(), 0);
  EXPECT_EQ(table_.Slot(0), nullptr);
  EXPECT_EQ(table_.Table().GetNum(), 0u);
  EXPECT_EQ(table_.GetNext(), nullptr);
  table_.Load("events.dat");  // the table's own list is kept
  EXPECT_EQ(table_.LabelCount(), 1);
}

}  // namespace
