// The evil-lord stage table writer: the rows and lists it writes, and the lists it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "tools/writers/SatanMapSettingWriter.h"

namespace {

using hgtools::SatanMapSettingWriter;

// Builds rows of the stage table through Add, fills their link lists with the static setters, and
// reads them back both as rows and as packed bytes. The setters join the entries with '|' into
// character fields of the row, so a list is limited by its written length rather than by its
// number of entries. The second test tries lists on either side of that limit.
TEST(SatanMapSettingWriter, WritesStageRowsWithTheirLinks) {
  SatanMapSettingWriter stages;
  SATAN_MAPSETTING& first = stages.Add(0, "Keep");
  SatanMapSettingWriter::SetNeighbours(first, {{'r', 1}, {'d', 12}});
  SatanMapSettingWriter::SetOpenList(first, {1, SATAN_MAPSETTING::kLastStageToken});
  stages.Add(1, "Gate");

  const SATAN_MAPSETTING& row = stages.RowAt(0);
  EXPECT_EQ(row.stage, 0);
  EXPECT_STREQ(row.title, "Keep");
  EXPECT_EQ(row.honourBit, -1) << "no honour unless given";
  EXPECT_STREQ(row.neighbours, "r_1|d_12");
  EXPECT_STREQ(row.openList, "1|100");
  EXPECT_STREQ(stages.RowAt(1).neighbours, "");
  EXPECT_EQ(stages.RowAt(1).mapFile[0], '\0');

  const std::vector<uint8_t> bytes = stages.Bytes();
  // Sixteen header bytes come before the two rows; the record size sits at offset 4 and the row
  // count at offset 8.
  ASSERT_EQ(bytes.size(), 16u + 2u * SATAN_MAPSETTING::kRecordSize);
  uint32_t recordSize = 0;
  uint32_t count = 0;
  std::memcpy(&recordSize, bytes.data() + 4, 4);
  std::memcpy(&count, bytes.data() + 8, 4);
  EXPECT_EQ(recordSize, SATAN_MAPSETTING::kRecordSize);
  EXPECT_EQ(count, 2u);
}

TEST(SatanMapSettingWriter, RefusesListsTheRowCannotHold) {
  SatanMapSettingWriter stages;
  SATAN_MAPSETTING& row = stages.Add(0, "Keep");
  EXPECT_THROW(SatanMapSettingWriter::SetNeighbours(row, {{'x', 1}}), std::invalid_argument);
  // 8 links of "u_10" and their separators take 39 characters of a 31-character field.
  EXPECT_THROW(SatanMapSettingWriter::SetNeighbours(
                   row, {{'u', 10}, {'u', 11}, {'u', 12}, {'u', 13}, {'u', 14}, {'u', 15}, {'u', 16}, {'u', 17}}),
               std::length_error);
  // Eleven two-digit numbers need 22 digits and 10 separators: 32 characters, one too many.
  EXPECT_THROW(SatanMapSettingWriter::SetOpenList(row, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
               std::length_error);
  // Exactly 31 characters still fit.
  SatanMapSettingWriter::SetOpenList(row, {10, 11, 12, 13, 14, 15, 16, 17});
  // Eight numbers: 16 digits and 7 separators.
  EXPECT_EQ(std::strlen(row.openList), 23u);
  SatanMapSettingWriter::SetNeighbours(row, {{'u', 10}, {'r', 11}, {'d', 12}, {'l', 13}, {'u', 14}, {'r', 15}});
  // Six links of four characters and five separators: 24 + 5 = 29.
  EXPECT_EQ(std::strlen(row.neighbours), 29u);
}

}  // namespace
