// The evil-lord result's rules: rank by whole seconds, booking a clear, the open list, experience and levels, and the campaign grade.
#include "modes/evillord/result/SatanResultRules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/tables/TableRecords.h"
#include "tests/modes/evillord/select/SatanSelectFixture.h"

namespace {

using satanselecttest::StageRow;

// Builds a valid result with its rank given directly, so the booking tests do not depend on how
// ranks are worked out.
SatanBattleResult SatanRulesClear(uint32_t ms, int32_t rank, int32_t defeated = 0, int32_t summoned = 0) {
  SatanBattleResult result;
  result.valid = 1;
  result.clearTimeMs = ms;
  result.rank = rank;
  result.defeated = defeated;
  result.summoned = summoned;
  return result;
}

// The time is cut to whole seconds and compared with the thresholds in order; reaching one costs a
// rank. 9999 ms are 9 s and keep rank 5, 10000 ms reach the 10 and give 4. The largest 32-bit time
// must give rank 1, which a signed reading would miss.
TEST(SatanResultRulesTest, RanksOnWholeSecondsAgainstTheFourThresholds) {
  const SATAN_MAPSETTING row = StageRow(0, 0, 0);  // thresholds 10, 20, 30, 40 s
  struct Case {
    uint32_t ms;
    int32_t rank;
  } cases[] = {{0, 5},      {9999, 5},  {10000, 4}, {12999, 4}, {19999, 4}, {20000, 3},
               {29999, 3},  {30000, 2}, {39999, 2}, {40000, 1}, {0xFFFFFFFFu, 1}};
  for (const Case& c : cases) EXPECT_EQ(satanresult::Rank(c.ms, row), c.rank) << c.ms;
  SATAN_MAPSETTING thirteen = row;
  // 12 s lie below a threshold of 13 but not below one of 12, so the same time drops from rank 5
  // to 4.
  thirteen.rankSeconds[0] = 13;
  EXPECT_EQ(satanresult::Rank(12999, thirteen), 5) << "12.999 s ranks as 12 s";
  thirteen.rankSeconds[0] = 12;
  EXPECT_EQ(satanresult::Rank(12999, thirteen), 4);
}

TEST(SatanResultRulesTest, OnlyAFirstOrStrictlyFasterClearReplacesTheRecord) {
  SatanSaveRecord record;
  const SATAN_MAPSETTING row = StageRow(2, 0, 0);
  satanresult::RecordClear(record, row, SatanRulesClear(30000, 2));
  EXPECT_EQ(record.stages[2].state, SatanStageProgress::kCleared);
  EXPECT_EQ(record.stages[2].bestTimeMs, 30000u);
  EXPECT_EQ(record.stages[2].bestRank, 2);
  // The better rank of 5 is not taken over, because the time alone decides.
  satanresult::RecordClear(record, row, SatanRulesClear(30000, 5));
  EXPECT_EQ(record.stages[2].bestRank, 2) << "an equal time keeps the record";
  // One millisecond is enough to replace the record, even though the rank falls from 2 to 1.
  satanresult::RecordClear(record, row, SatanRulesClear(29999, 1));
  EXPECT_EQ(record.stages[2].bestTimeMs, 29999u);
  EXPECT_EQ(record.stages[2].bestRank, 1) << "the rank goes with the new time";
  // An open stage with a stored time still takes its first clear as it comes.
  record.stages[3] = {SatanStageProgress::kOpen, 1000, 5};
  satanresult::RecordClear(record, StageRow(3, 0, 0), SatanRulesClear(50000, 1));
  EXPECT_EQ(record.stages[3].bestTimeMs, 50000u);
  EXPECT_TRUE(satanresult::BeatsBest(999, record.stages[2]));
  EXPECT_FALSE(satanresult::BeatsBest(29999, record.stages[2]));
  // An uncleared stage holds time 0, which no clear could beat if it were compared as a time.
  EXPECT_FALSE(satanresult::BeatsBest(1, SatanStageProgress{})) << "a stored 0 is no time";
}

// Numbers are separated by bars, and a prefix such as "r_" is passed over. 100 ends the list and
// reports the last stage, so in "100|3" stage 3 stays locked. Numbers outside 0 to 29 are skipped
// without ending the list.
TEST(SatanResultRulesTest, TheOpenListOpensLockedStagesUntilTheCampaignsEnd) {
  struct Case {
    const char* list;
    bool last;
    std::vector<int> opened;
  } cases[] = {{"3|5|100", true, {3, 5}},
               {"100|3", true, {}},
               {"r_3|d_5", false, {3, 5}},
               {"-1|30|29|7000", false, {29}},
               {"", false, {}}};
  for (const Case& c : cases) {
    SatanSaveRecord record;
    // Stage 5 is cleared beforehand to show that being listed does not turn a cleared stage back
    // into an open one.
    record.stages[5].state = SatanStageProgress::kCleared;
    const bool last = satanresult::RecordClear(record, StageRow(1, 0, 0, "", c.list), SatanRulesClear(1000, 5));
    EXPECT_EQ(last, c.last) << c.list;
    // The check starts at 2 because stage 1 is the one being cleared.
    for (int stage = 2; stage < SatanSaveRecord::kStages; ++stage) {
      const bool listed = std::find(c.opened.begin(), c.opened.end(), stage) != c.opened.end();
      const int32_t expected = stage == 5 ? SatanStageProgress::kCleared
                               : listed   ? SatanStageProgress::kOpen
                                          : SatanStageProgress::kLocked;
      EXPECT_EQ(record.stages[stage].state, expected) << c.list << " stage " << stage;
    }
  }
}

// Stage 30 has no place in the record, yet its battle still adds to the totals: 7 + 3 + 1 = 11
// defeated and 2 + 1 + 1 = 4 summoned. Its honour 0 gives the lowest bit, next to bit 3 from the
// first row.
TEST(SatanResultRulesTest, TotalsAndHonoursAddUpAndStageNumbersOutsideTheRecordBookNothing) {
  SatanSaveRecord record;
  satanresult::RecordClear(record, StageRow(0, 0, 0, "", "", 3), SatanRulesClear(1000, 5, 7, 2));
  satanresult::RecordClear(record, StageRow(1, 0, 0, "", "", 8), SatanRulesClear(1000, 5, 3, 1));
  satanresult::RecordClear(record, StageRow(30, 0, 0, "", "", 0), SatanRulesClear(1000, 5, 1, 1));
  EXPECT_EQ(record.defeated, 11);
  EXPECT_EQ(record.summoned, 4);
  EXPECT_EQ(record.honourBits, (1 << 3) | 1) << "bit 8 lies outside the lowest byte";
  // Adding 1000 would pass the largest 32-bit value by 353, so the sum has to stop there instead
  // of turning negative.
  record.defeated = 2147483000;
  satanresult::RecordClear(record, StageRow(0, 0, 0), SatanRulesClear(1000, 5, 1000, 0));
  EXPECT_EQ(record.defeated, 2147483647) << "a total from the save block stops at the top";
  SATAN_MAPSETTING unterminated = StageRow(-1, 0, 0);
  // The field is filled to its last byte with no end mark, so reading must stop at the field's
  // size. The long run of digits is no stage number and opens nothing.
  std::memset(unterminated.openList, '4', sizeof unterminated.openList);
  satanresult::RecordClear(record, unterminated, SatanRulesClear(1000, 5));
  EXPECT_EQ(record.stages[29].state, SatanStageProgress::kLocked);
}

TEST(SatanResultRulesTest, ExperienceIsCappedAndOneLevelSpendsItsNeed) {
  SatanSaveRecord record;
  record.experience = 9000;
  EXPECT_EQ(satanresult::GainExperience(record, 995), 9990) << "9995 is capped";
  EXPECT_EQ(record.experience, 9990);
  record.experience = 100;
  // With 100 points a need of 101 is refused and takes nothing, so the next call can still pay
  // exactly 100 and end at 0.
  EXPECT_FALSE(satanresult::LevelUp(record, 101));
  EXPECT_TRUE(satanresult::LevelUp(record, 100));
  EXPECT_EQ(record.level, 1);
  EXPECT_EQ(record.experience, 0);
  record.experience = 500;
  // Neither the top-level mark nor a need of 0 is a price, so no level may be gained from them,
  // however much experience there is.
  for (int32_t need : {satanresult::kTopLevel, 0}) EXPECT_FALSE(satanresult::LevelUp(record, need)) << need;
  record.level = satanresult::kLastLevel;
  EXPECT_FALSE(satanresult::LevelUp(record, 10)) << "the level stays within 0..7";
  // The three refused calls have left the points as they were.
  EXPECT_EQ(record.experience, 500);
}

// The row is a 32-byte name followed by eight floats, one for each level from 0 to 7. Fractions
// are dropped, so 250.9 becomes 250. A need below 1 counts as none and gives -1, as do levels
// outside the row, and 3e10 is held at the largest 32-bit value.
TEST(SatanResultRulesTest, TheNextLevelReadsItsLevelsValueOrTheTop) {
  uint8_t row[kModeBalanceRowSize] = {};
  std::snprintf(reinterpret_cast<char*>(row), 32, "%s", satanresult::kNextLevelRow);
  const float needs[8] = {100.0f, 250.9f, -1.0f, 0.5f, 0.0f, 3e10f, 700.0f, -1.0f};
  std::memcpy(row + 32, needs, sizeof needs);
  struct Case {
    int32_t level;
    int32_t need;
  } cases[] = {{0, 100}, {1, 250}, {2, -1}, {3, -1}, {4, -1}, {5, 2147483647}, {6, 700}, {7, -1}, {8, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(satanresult::NextLevelExperience(row, c.level), c.need) << c.level;
  EXPECT_EQ(satanresult::NextLevelExperience(nullptr, 0), satanresult::kTopLevel);
}

// The ranks are added over 30 stages and the average is rounded up: 25 stages of rank 5 give 125 /
// 30, a little over 4, so grade 5, while 24 give exactly 4. A sum of 0 returns the second
// argument, here 3.
TEST(SatanResultRulesTest, TheCampaignGradeFollowsTheAverageRank) {
  struct Case {
    int32_t rank;     // the best rank of every cleared stage
    int cleared;      // stages cleared
    int16_t grade;
  } cases[] = {{5, 30, 5}, {5, 25, 5}, {4, 30, 4}, {5, 24, 4}, {1, 30, 1}, {1, 1, 1}, {0, 30, 3}, {3, 0, 3}};
  for (const Case& c : cases) {
    SatanSaveRecord record;
    for (int s = 0; s < c.cleared; ++s) record.stages[s] = {SatanStageProgress::kCleared, 1000, c.rank};
    // A rank stored on an uncleared stage must not count. If it did, 24 stages of rank 5 would
    // reach 125 instead of 120 and be graded 5 instead of 4.
    record.stages[29].bestRank = c.cleared < 30 ? 5 : record.stages[29].bestRank;  // uncleared: counts 0
    EXPECT_EQ(satanresult::CampaignGrade(record, 3), c.grade) << c.rank << " x " << c.cleared;
  }
}

}  // namespace
