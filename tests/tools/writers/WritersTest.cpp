// The data writers: exact bytes, and refusal of what their readers could not hold.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace {

using hgtools::ContainerWriter;
using hgtools::TableWriter;

TEST(ContainerWriter, WritesNamePaddedTypeSizeAndPayload) {
  ContainerWriter writer;
  writer.Add("ab", "png", "xyz");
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
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                         1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  EXPECT_EQ(table.Bytes(), expected);
  EXPECT_THROW(table.AddRecord(int32_t{0}), std::invalid_argument);
  EXPECT_EQ(table.Count(), 2u);
}

}  // namespace
