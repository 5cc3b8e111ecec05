// The sample caravans hold together: each stage's caravan town has a wagon and a leave to the next stage, and the epilogue table has stage 0's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "modes/dori/caravan/EpilogueRecord.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/MapSetting.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SampleTree.h"

namespace {

// The tests read the caravan and epilogue tables from the in-memory sample tree through the game's
// own dictionaries. The fixture puts the global dictionary in place for each test and frees both
// kinds afterwards. The caravan test also assigns a stage dictionary per stage, because the town
// table named by a stage's record is looked up there. This number is compared with a town row's
// kind, the next one with the kind of an entry inside a row.
constexpr int32_t kWagon = 4;
constexpr int32_t kLeave = 5;

class SampleDoriCaravanTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalCscv().Assign(*hgtest::SampleTreeInMemory().Find("res/cscv/cscv_eng.dct")); }
  void TearDown() override {
    FreeStageCscv();
    FreeCscvDictionary();
  }
};

TEST_F(SampleDoriCaravanTest, EachStagesCaravanHasAWagonAndALeaveToTheNextStage) {
  CCscvTable list;
  ASSERT_TRUE(LoadMapSettings(list));
  for (uint32_t id : {0u, 1u}) {
    SCOPED_TRACE(id);
    char path[64];
    std::snprintf(path, sizeof path, "res/cscv/cscv_eng_s%03u.dct", id);
    // Replaced on each pass, before the town table is loaded: stage 1 reads
    // "res/cscv/cscv_eng_s001.dct".
    StageCscv().Assign(*hgtest::SampleTreeInMemory().Find(path));
    const tagCscvMapSetting* record = MapSettingAt(&list, id);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->caravanTown[0], '\0');
    CCscvTable town;
    ASSERT_TRUE(town.LoadChecked(record->caravanTown, tagCscvTownTable::kRecordSize, tagCscvTownTable::kStructTag));
    int wagons = 0;
    int leaves = 0;
    for (uint32_t i = 0; i < town.GetNum(); ++i) {
      const auto* row = reinterpret_cast<const tagCscvTownTable*>(town.GetData(i));
      wagons += row->kind == kWagon ? 1 : 0;
      for (const auto& entry : row->entries) {
        // The kind alone is not enough, since a leave may have another argument; only NEXT_STAGE
        // counts, and it must occur exactly once in the whole table.
        leaves += entry.kind == kLeave && std::strcmp(entry.argument, "NEXT_STAGE") == 0 ? 1 : 0;
      }
    }
    EXPECT_GE(wagons, 1);
    EXPECT_EQ(leaves, 1);
  }
}

TEST_F(SampleDoriCaravanTest, TheEpilogueTableHoldsStageZerosLinesAtItsRecordSize) {
  CCscvTable epilogue;
  ASSERT_TRUE(epilogue.LoadChecked(tagEpilogueMess::kFileName, tagEpilogueMess::kRecordSize, tagEpilogueMess::kStructTag));
  bool always = false;
  for (uint32_t i = 0; i < epilogue.GetNum(); ++i) {
    const auto* row = reinterpret_cast<const tagEpilogueMess*>(epilogue.GetData(i));
    // One matching row is enough, wherever it stands: stage 0, the unconditional flag and a first
    // line that is not empty.
    always |= row->stage == 0 && row->flag == tagEpilogueMess::kAlways && row->lines[0][0] != '\0';
  }
  EXPECT_TRUE(always);
}

}  // namespace
