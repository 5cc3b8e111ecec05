// Tests of the princess sample data: every stage row's lists and script are in that stage's dictionary in every language, at their record sizes, and the first-start balance rows hold their values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "modes/princess/root/PrincessRecords.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleTree.h"

namespace {

using hgtest::SampleTreeInMemory;

// The named table of a dictionary's bytes, refused unless its rows are recordSize bytes.
bool HoldsTable(const std::vector<uint8_t>& dictionary, const char* name, uint32_t recordSize) {
  CCscvTable table;
  table.Storage().Assign(dictionary);
  return table.LoadChecked(name, recordSize, "sample");
}

TEST(PrincessSampleDataTest, EachStagesDictionaryHoldsTheListsAndScriptItsRowNames) {
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CCscvTable stages;
  ASSERT_TRUE(stages.LoadChecked(PRINCESS_MAPSETTING::kFile, PRINCESS_MAPSETTING::kRecordSize, "sample"));
  ASSERT_EQ(stages.GetNum(), static_cast<uint32_t>(hgtools::kSamplePrincessStageCount));
  for (uint32_t i = 0; i < stages.GetNum(); ++i) {
    const auto* row = reinterpret_cast<const PRINCESS_MAPSETTING*>(stages.GetData(i));
    EXPECT_EQ(row->stage, static_cast<int32_t>(i));
    EXPECT_NE(row->caption[0], '\0') << i;
    EXPECT_NE(row->mapFile[0], '\0') << i;
    EXPECT_GE(row->scrollDirection, PRINCESS_MAPSETTING::kRight);
    EXPECT_LE(row->scrollDirection, PRINCESS_MAPSETTING::kUp);
    for (int t = 1; t < 4; ++t) EXPECT_LE(row->timeThresholds[t - 1], row->timeThresholds[t]) << "best time first";
    for (const char* language : hgtools::SampleTree::kLanguages) {
      const std::string path = hgtools::SamplePrincessDictionaryPath(row->stage, language);
      const std::vector<uint8_t>* dictionary = SampleTreeInMemory().Find(path);
      ASSERT_NE(dictionary, nullptr) << path;
      EXPECT_TRUE(HoldsTable(*dictionary, row->outwardEvents, sizeof(tagCscvRTTLabel))) << path;
      EXPECT_TRUE(HoldsTable(*dictionary, row->returnEvents, sizeof(tagCscvRTTLabel))) << path;
      EXPECT_TRUE(HoldsTable(*dictionary, row->stageScript, sizeof(UNREALTIME_TBL))) << path;
    }
  }
  FreeCscvDictionary();
}

TEST(PrincessSampleDataTest, TheBalanceRowsOfAFirstStartHoldTheirValues) {
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CCscvTable balance;
  ASSERT_TRUE(balance.LoadChecked("PrincessBallance.dat", sizeof(PrincessBalanceRow), "sample"));
  struct Case {
    const char* name;
    float value;
  } cases[] = {{"Init", 300.0f}, {"KnightSupply", 100.0f}};
  for (const Case& c : cases) {
    bool found = false;
    for (uint32_t i = 0; i < balance.GetNum(); ++i) {
      const auto* row = reinterpret_cast<const PrincessBalanceRow*>(balance.GetData(i));
      if (strncmp(row->name, c.name, sizeof row->name) != 0) continue;
      found = true;
      EXPECT_EQ(row->values[0], c.value) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  FreeCscvDictionary();
}

// The common script opens the mode with "Opening", closes it with "Ending", and
// its "AllCommands" label runs every command the scripts know once.
TEST(PrincessSampleDataTest, TheCommonScriptHoldsTheOpeningTheEndingAndEveryCommand) {
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CUnrealTimeTable script;
  script.Load("utt_princess_cmn.dat");
  ASSERT_GT(script.RowCount(), 0);
  for (const char* label : {"Opening", "Ending", "AllCommands"}) {
    EXPECT_TRUE(script.StartLabel(label)) << label;
  }
  uint64_t commands = 0;
  int allCommands = -1;
  for (int i = 0; i < script.RowCount(); ++i) {
    const UNREALTIME_TBL* row = script.Row(i);
    if (row->IsLabel()) {
      if (std::strcmp(row->name, "AllCommands") == 0) allCommands = row->labelId;
      continue;
    }
    if (row->ownerLabel == allCommands && row->kind >= 0 && row->kind < 64) commands |= uint64_t{1} << row->kind;
  }
  EXPECT_EQ(commands, (uint64_t{1} << 37) - 1) << "commands 0 to 36";
  FreeCscvDictionary();
}

}  // namespace
