// Timelines: rows handed out as the quest timer counts down or up, several in one frame when their times have passed.
#include <vector>

#include "runtime/events/CRealTimeTable.h"
#include "tests/runtime/events/EventTableFixture.h"

namespace {

using hgtools::RealTimeTableWriter;

// Writes small timelines, loads them into the table and asks for the rows due at chosen times.
// Load reads bytes that Provide has put in place beforehand, and GetNext hands out one row per
// call and moves a cursor past it, so a row comes once until Rewind or another Load. The caller
// says with each request whether the timer counts up or down, which decides the side of the row's
// time that counts as passed.
class CRealTimeTableTest : public eventtest::EventTableTest {
 protected:
  int Load(const RealTimeTableWriter& writer) {
    eventtest::Provide(table_.Table(), writer.Bytes());
    return table_.Load("events.dat");
  }
  // The parameters of the rows one frame's runner gets at that time.
  std::vector<int> Due(int32_t now, bool countingUp) {
    std::vector<int> rows;
    while (const tagCscvRTTLabel* row = table_.GetNext(now, countingUp)) rows.push_back(row->parameter);
    return rows;
  }

  CRealTimeTable table_;
};

TEST_F(CRealTimeTableTest, CountingDownRowsComeWhenTheRemainingTimeReachesThem) {
  ASSERT_EQ(Load(RealTimeTableWriter()
                     .Row(30000, {.parameter = 1})
                     .Row(25000, {.parameter = 2})
                     .Row(25000, {.parameter = 3})),
            3);
  EXPECT_TRUE(table_.IsLoaded());
  EXPECT_EQ(Due(29990, false), std::vector<int>{1});
  EXPECT_EQ(Due(25010, false), std::vector<int>{});
  // The time asked for is remembered even when no row was due.
  EXPECT_EQ(table_.LastTime(), 25010);
  // Equality is enough, and rows of the same time come together in table order.
  EXPECT_EQ(Due(25000, false), (std::vector<int>{2, 3}));
  EXPECT_EQ(Due(0, false), std::vector<int>{});
  EXPECT_EQ(table_.Cursor(), 3);

  table_.Rewind();
  EXPECT_EQ(table_.LastTime(), 0);
  EXPECT_EQ(Due(10, false), (std::vector<int>{1, 2, 3}));  // a late frame gets everything passed
}

TEST_F(CRealTimeTableTest, CountingUpRowsComeOnceTheTimeHasPassedThem) {
  Load(RealTimeTableWriter().Row(0, {.parameter = 1}).Row(500, {.parameter = 2}).Row(1000, {.parameter = 3}));
  EXPECT_EQ(Due(0, true), std::vector<int>{1});
  EXPECT_EQ(Due(499, true), std::vector<int>{});
  // Counting up, a row is due once its time is at or below the current one, so a jump from 499 to
  // 1200 yields both 500 and 1000.
  EXPECT_EQ(Due(1200, true), (std::vector<int>{2, 3}));
  EXPECT_EQ(Due(5000, true), std::vector<int>{});
}

TEST_F(CRealTimeTableTest, FieldsAndTextsComeAsWritten) {
  tagCscvRTTLabel raw = RealTimeTableWriter::MakeRow(100, {.stopType = 1, .required = 4, .forbidden = 5,
                                                           .commandType = 6, .parameter = 7,
                                                           .texts = {"a", "b", "c", "d"}, .triggerId = 8});
  // Fills the field to its end with no terminator. Loading must give up the last character for
  // one, or reading the text would run on into the next field.
  std::fill(std::begin(raw.text[1]), std::end(raw.text[1]), 'x');
  Load(RealTimeTableWriter().AddRow(raw));
  const tagCscvRTTLabel* row = table_.GetNext(100, true);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->commandType, 6);
  EXPECT_EQ(row->triggerId, 8);
  EXPECT_STREQ(row->text[3], "d");
  EXPECT_EQ(std::string(row->text[1]), std::string(63, 'x'));  // ended inside its field
}

TEST_F(CRealTimeTableTest, EmptyMissingAndMalformedTablesHaveNothingDue) {
  EXPECT_EQ(Load(RealTimeTableWriter()), 0);
  EXPECT_EQ(table_.GetNext(30000, false), nullptr);
  EXPECT_EQ(table_.GetNext(-5, true), nullptr);

  EXPECT_EQ(table_.Load("absent.dat"), 0);
  EXPECT_FALSE(table_.IsLoaded());
  EXPECT_EQ(table_.GetNext(0, true), nullptr);
  // Neither an empty nor an absent table is worth a log line; the wrong row size below is.
  EXPECT_EQ(log_.Count(), 0u);

  hgtools::TableWriter wrong(280);
  wrong.Add(std::vector<uint8_t>(280, 0));
  eventtest::Provide(table_.Table(), wrong.Bytes());
  EXPECT_EQ(table_.Load("events.dat"), 0);
  EXPECT_EQ(log_.Count(), 1u);
  EXPECT_EQ(table_.GetNext(0, true), nullptr);

  // A row at time 0 would be due at once, so the null after Release shows that the rows are really
  // gone.
  Load(RealTimeTableWriter().Row(0));
  table_.Release();
  EXPECT_EQ(table_.RowCount(), 0);
  EXPECT_EQ(table_.GetNext(0, true), nullptr);
}

}  // namespace
