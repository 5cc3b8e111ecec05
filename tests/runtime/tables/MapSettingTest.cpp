// The stage list: the writer's records read back, texts ended inside their
// fields, a wrong record size refused, and the sample list's ids.
#include <cstring>
#include <string>

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/MapSetting.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/MapSettingWriter.h"

namespace {

using tablestest::DataFolderTest;

// Writes stage lists with the tools' writer and reads them back through the loader. The tests
// cover texts that fill their field, a list with another record size, a missing list, and the ids
// in the sample data. The first three load the dictionary through the fixture's LoadTables; the
// last puts the sample tree's own dictionary into the scratch folder and loads that directly.
class MapSettingTest : public DataFolderTest {};

TEST_F(MapSettingTest, RecordsReadBackWithTheirTextsEndedInTheirFields) {
  hgtools::MapSettingWriter writer;
  // Sets one of the two next stages; the other keeps the writer's default, which is checked below
  // as kNoStage.
  writer.Add(0, "Meadow 01", 0).nextStageA = 1;
  tagCscvMapSetting &course = writer.Add(100, "Long Journey", 61);
  hgtools::MapSettingWriter::SetStartText(course, {"posX=4", "handR=WoodenStick"});
  // A name that fills its field to the last byte.
  tagCscvMapSetting &map = writer.Add(150, "", 0);
  // Leaves no ending zero in the field, so the loader has to put one in.
  std::memset(map.name, 'A', sizeof map.name);
  AddTable(tagCscvMapSetting::kFileName, writer.Bytes());
  LoadTables();

  CCscvTable table;
  ASSERT_TRUE(LoadMapSettings(table));
  ASSERT_EQ(MapSettingCount(&table), 3u);
  EXPECT_EQ(MapSettingAt(&table, 0)->nextStageA, 1);
  EXPECT_EQ(MapSettingAt(&table, 0)->nextStageB, tagCscvMapSetting::kNoStage);
  EXPECT_STREQ(MapSettingAt(&table, 1)->name, "Long Journey");
  // The lines are joined into one text, each with a newline after it, the last one included.
  EXPECT_STREQ(MapSettingAt(&table, 1)->startText, "posX=4\nhandR=WoodenStick\n");
  // The last byte of the field is given up for the ending zero, so the name is one character
  // shorter than what was written.
  EXPECT_EQ(std::strlen(MapSettingAt(&table, 2)->name), sizeof map.name - 1);
  EXPECT_EQ(MapSettingAt(&table, 3), nullptr);
  EXPECT_EQ(MapSettingAt(nullptr, 0), nullptr);
}

TEST_F(MapSettingTest, AListOfAnotherRecordSizeIsRefusedWithItsMessage) {
  // The record is well formed but not of the size of tagCscvMapSetting, so the whole list is
  // refused.
  AddTable(tagCscvMapSetting::kFileName, hgtools::TableWriter(1032).Add(std::vector<uint8_t>(1032)).Bytes());
  LoadTables();
  CCscvTable table;
  EXPECT_FALSE(LoadMapSettings(table));
  EXPECT_EQ(MapSettingCount(&table), 0u);
  EXPECT_EQ(MapSettingAt(&table, 0), nullptr);
  // Must hold before the first line is taken from the log below.
  ASSERT_EQ(log_.Count(), 1u);
  const std::string line = log_.Lines()[0];
  // The message has to name both the record type and the file, so that the bad list can be found
  // from the log.
  EXPECT_NE(line.find("tagCscvMapSetting"), std::string::npos) << line;
  EXPECT_NE(line.find("mapsetting.dat"), std::string::npos) << line;
}

TEST_F(MapSettingTest, AMissingListIsEmpty) {
  LoadTables();
  CCscvTable table;
  // A missing list also answers false, and the count then reads as 0, so callers can walk the
  // table without a special case.
  EXPECT_FALSE(LoadMapSettings(table));
  EXPECT_EQ(MapSettingCount(&table), 0u);
}

TEST_F(MapSettingTest, TheSampleListHoldsTheStagesCoursesAndVersusMapsInOrder) {
  hgtools::SampleTree tree;
  hgtools::BuildSampleStages(tree);
  // The tree is finished before the dictionary is taken out of it.
  tree.Finish();
  folder_.Write("res/cscv/cscv_eng.dct", *tree.Find("res/cscv/cscv_eng.dct"));
  LoadCscvDictionary();
  CCscvTable table;
  ASSERT_TRUE(LoadMapSettings(table));
  ASSERT_EQ(MapSettingCount(&table), 73u);
  for (uint32_t i = 0; i < 73; ++i) {
    // The ids have gaps. Places 0 to 60 have ids equal to their place, 61 and 62 have 100 and 101,
    // and 63 to 72 have 150 to 159: 61 + 2 + 10 = 73 records. An id is therefore not an index into
    // the table.
    const int32_t expected = i <= 60   ? static_cast<int32_t>(i)
                             : i <= 62 ? static_cast<int32_t>(i) + 39
                                       : static_cast<int32_t>(i) + 87;
    EXPECT_EQ(MapSettingAt(&table, i)->id, expected) << i;
    EXPECT_NE(MapSettingAt(&table, i)->name[0], '\0') << i;
  }
  EXPECT_NE(std::strstr(MapSettingAt(&table, 5)->startText, "handR="), nullptr);
}

}  // namespace
