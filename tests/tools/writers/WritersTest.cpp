// The data writers: exact bytes, and refusal of what their readers could not hold.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/FieldEventWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TownTableWriter.h"

namespace {

using hgtools::ContainerWriter;
using hgtools::TableWriter;

// Feeds small rows and entries to the data writers and compares what they hold, or the bytes they
// give back, with values worked out by hand. The container and the table are checked byte by byte,
// the stage writers through the rows they return. Input that is too long, too many or of the wrong
// size throws, and the counts afterwards show that a refused entry is not kept.
TEST(ContainerWriter, WritesNamePaddedTypeSizeAndPayload) {
  ContainerWriter writer;
  writer.Add("ab", "png", "xyz");
  // The name fills 24 bytes, padded with zeros; then come four bytes of type and a little-endian
  // 32-bit payload size, here 3.
  std::vector<uint8_t> expected(24, 0);
  expected[0] = 'a';
  expected[1] = 'b';
  expected.insert(expected.end(), {'p', 'n', 'g', 0, 3, 0, 0, 0, 'x', 'y', 'z'});
  EXPECT_EQ(writer.Bytes(), expected);
}

TEST(ContainerWriter, RefusesWhatTheContainerCannotHold) {
  ContainerWriter writer;
  EXPECT_THROW(writer.Add(std::string(25, 'n'), "png", ""), std::invalid_argument);
  EXPECT_THROW(writer.Add("n", "jpeg2", ""), std::invalid_argument);
  // Equal names are accepted, so the 256 adds fill the container; the refused ones before and
  // after do not count.
  for (int i = 0; i < 256; ++i) {
    writer.Add("e", "", "");
  }
  EXPECT_THROW(writer.Add("e", "", ""), std::length_error);
  EXPECT_EQ(writer.Count(), 256u);
}

TEST(TableWriter, WritesHeaderThenRecords) {
  struct Row {
    int32_t a;
    int32_t b;
  };
  TableWriter table(sizeof(Row));
  table.AddRecord(Row{1, 2}).AddRecord(Row{3, 4});
  // Header: four zero bytes, record size 8, count 2, four more zero bytes, then the two rows.
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                         1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  EXPECT_EQ(table.Bytes(), expected);
  EXPECT_THROW(table.AddRecord(int32_t{0}), std::invalid_argument);
  EXPECT_EQ(table.Count(), 2u);
}

// Readers take -1 as "none" in these fields; 0 would name flag 0, team 0,
// object 0 or event 0.
TEST(StageTableWriters, LeaveTheFieldsTheyAreNotGivenAtNone) {
  hgtools::FieldEventWriter events;
  const tagCscvFieldEvent event = events.Add(3, 1, tagCscvFieldEvent::kOnArrival, "town00");
  for (int32_t field : {event.requiredFlag, event.forbiddenFlag, event.setFlag, event.clearFlag, event.action}) {
    EXPECT_EQ(field, -1);
  }
  EXPECT_STREQ(event.text1, "town00");

  hgtools::EncounterTableWriter encounters;
  // Takes row 0, so that the next row's key of 1 comes from its position.
  encounters.Add({4});
  const ENCOUNT_TBL zone = encounters.Add({0, 1});
  EXPECT_EQ(zone.key, 1) << "rows are keyed by position";
  EXPECT_EQ(zone.teams[1], 1);
  EXPECT_EQ(zone.teams[2], -1) << "the list ends at the first -1";

  hgtools::MonsterTeamWriter teams;
  const hgtools::MonsterTeamRow team = teams.Add({7});
  EXPECT_EQ(team.objects[0], 7);
  EXPECT_EQ(team.objects[15], -1);

  hgtools::TownTableWriter town;
  hgtools::TownTableRow& shop = town.Object(1, 0, 100);
  hgtools::TownTableWriter::SetEntry(shop, 1, 1, "Herb");
  // Setting entry 1 stores its label and leaves the event of both entries at none.
  EXPECT_EQ(shop.entries[0].event, -1);
  EXPECT_EQ(shop.entries[1].event, -1);
  EXPECT_STREQ(shop.entries[1].label, "Herb");
}

TEST(StageTableWriters, RefuseRowsTheirReadersCouldNotHold) {
  hgtools::EncounterTableWriter encounters;
  EXPECT_THROW(encounters.Add({0, 1, 2, 3, 4, 5, 6, 7, 8}), std::invalid_argument);
  hgtools::MonsterTeamWriter teams;
  EXPECT_THROW(teams.Add({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), std::invalid_argument);
  hgtools::TownTableWriter town;
  hgtools::TownTableRow& row = town.Object(1, 0, 0);
  // Entries 0 and 1 exist; the index just past them and a negative one are refused.
  EXPECT_THROW(hgtools::TownTableWriter::SetEntry(row, 2, 1, "Herb"), std::out_of_range);
  EXPECT_THROW(hgtools::TownTableWriter::SetEntry(row, -1, 1, "Herb"), std::out_of_range);
  EXPECT_EQ(encounters.Count() + teams.Count(), 0u);
}

}  // namespace
