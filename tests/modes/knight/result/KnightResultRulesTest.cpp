// The knight result's scoring: clear time, rank, experience by first clear and replay, level, technique and guts limits.
#include "modes/knight/result/KnightResultRules.h"

#include <gtest/gtest.h>

#include "modes/knight/root/KnightRecords.h"
#include "runtime/save/KnightSaveRecord.h"
#include "tools/writers/KnightMapSettingWriter.h"

namespace {

using knightresult::KnightAward;
using knightresult::KnightBalance;

// Rank times 40, 60, 90 and 120 seconds.
KNIGHT_MAPSETTING KnightResultRow(int32_t stage) {
  // All fields but the stage number and the rank times stay zero, so among the row's fields only
  // these two can explain a result.
  KNIGHT_MAPSETTING row{};
  row.stage = stage;
  // The row keeps its rank times as characters, not numbers, so the writer puts them in.
  hgtools::KnightMapSettingWriter::SetRankTimes(row, {40, 60, 90, 120});
  return row;
}

// 3 experience a level up to 10; a technique point each 2 levels (up to 5), guts each 3 (up to 4).
constexpr KnightBalance kKnightResultBalance{3, 10, 2, 5, 3, 4};
constexpr int32_t kFps = 60;

// The inverse of ClearTimeMs at the same rate: 30 s becomes 1800 frames, which scores as 30000 ms.
int32_t FramesFor(int32_t seconds) { return seconds * kFps; }

TEST(KnightResultRulesTest, ClearTimeIsFramesOverTheFrameRateAndCapped) {
  // The same 3000 frames are 60 s at 50 Hz but 50 s at 60 Hz, so the rate must be the one the game
  // really ran at.
  EXPECT_EQ(knightresult::ClearTimeMs(3000, 50), 60000u) << "50 Hz ranks by real time";
  EXPECT_EQ(knightresult::ClearTimeMs(3000, 60), 50000u);
  EXPECT_EQ(knightresult::ClearTimeMs(6000 * 60 + 59, 60), knightresult::kMaxClearTimeMs);
  // INT32_MAX frames times 1000 does not fit in 32 bits, so the product needs a wider type before
  // the cap is applied.
  EXPECT_EQ(knightresult::ClearTimeMs(INT32_MAX, 60), knightresult::kMaxClearTimeMs) << "no overflow";
  // A rate of zero counts as 60: 120 frames give 2000 ms.
  EXPECT_EQ(knightresult::ClearTimeMs(120, 0), 2000u) << "no frame rate never divides by zero";
  EXPECT_EQ(knightresult::ClearTimeMs(-5, 60), 0u);
}

// Ranks count down from 4 for the first time to 1 for the fourth, and 0 means slower than all of
// them. Each limit is inclusive: 40000 ms is still rank 4 and 40001 ms is rank 3.
TEST(KnightResultRulesTest, RankIsTheFirstRankTimeTheClearIsWithin) {
  const KNIGHT_MAPSETTING row = KnightResultRow(0);
  const struct {
    uint32_t ms;
    int32_t rank;
  } cases[] = {{0, 4}, {40000, 4}, {40001, 3}, {60000, 3}, {90000, 2}, {120000, 1}, {120001, 0}, {5999999, 0}};
  for (const auto& c : cases) EXPECT_EQ(knightresult::Rank(c.ms, row), c.rank) << c.ms;
}

TEST(KnightResultRulesTest, ARankTimeFillingItsFieldIsReadWithinIt) {
  KNIGHT_MAPSETTING row = KnightResultRow(0);
  // The digits fill the whole field, so a reader that looks for a terminator would run on into the
  // next rank time.
  for (char& c : row.rankTimes[0]) c = '9';  // no terminator in the field
  row.rankTimes[1][0] = 'x';
  // With the usual 40 s limit 60000 ms would be rank 3; rank 4 shows that the long number was
  // taken as a very large limit.
  EXPECT_EQ(knightresult::Rank(60000, row), 4) << "a huge first time still ranks within it";
}

// A first clear earns its rank plus one, so rank 4 gives 5 and rank 0 gives 1. A replay earns only
// what it gains over the best rank, but at least 1: rank 4 over 1 gives 3, and rank 0 over 3 still
// gives 1. The best rank never goes down.
TEST(KnightResultRulesTest, ExperienceByFirstClearAndReplay) {
  const struct {
    const char* what;
    uint8_t state;
    uint8_t bestRank;
    int32_t seconds;
    int32_t experience;
    int32_t bestAfter;
  } cases[] = {
      {"first clear at rank 4", KnightStageEntry::kOpen, 0, 30, 5, 4},
      {"replay at rank 4 over 4", KnightStageEntry::kCleared, 4, 30, 1, 4},
      {"replay at rank 2 over 1", KnightStageEntry::kCleared, 1, 80, 1, 2},
      {"replay at rank 4 over 1", KnightStageEntry::kCleared, 1, 30, 3, 4},
      {"replay at rank 0 over 3", KnightStageEntry::kCleared, 3, 200, 1, 3},
      {"a best rank out of range counts as 4", KnightStageEntry::kCleared, 200, 80, 1, 200},
      {"first clear at rank 0", KnightStageEntry::kLocked, 0, 500, 1, 0},
  };
  for (const auto& c : cases) {
    KnightSaveRecord record;
    record.stages[3].state = c.state;
    record.stages[3].bestRank = c.bestRank;
    // With an empty balance no level uses up experience, so the record ends with exactly what was
    // awarded.
    const KnightAward award = knightresult::Score(record, KnightResultRow(3), FramesFor(c.seconds), kFps, 2, {});
    EXPECT_TRUE(award.scored) << c.what;
    EXPECT_EQ(award.experience, c.experience) << c.what;
    EXPECT_EQ(record.experience, c.experience) << c.what;
    EXPECT_EQ(record.stages[3].bestRank, c.bestAfter) << c.what;
    EXPECT_EQ(record.stages[3].state, KnightStageEntry::kCleared) << c.what;
    // Any state other than cleared counts as a first clear, a locked stage included.
    EXPECT_EQ(award.firstClear, c.state != KnightStageEntry::kCleared) << c.what;
  }
}

TEST(KnightResultRulesTest, BestTimeOnlyForALowerTimeAndKnockOutsAlways) {
  KnightSaveRecord record;
  record.stages[0] = {KnightStageEntry::kCleared, 2, 9, 0, 50000};
  KnightAward award = knightresult::Score(record, KnightResultRow(0), FramesFor(50), kFps, 3, {});
  EXPECT_FALSE(award.newRecord) << "an equal time is no record";
  // The knock-outs are those of the latest run, not the highest: 3 is stored here although the
  // time was no record, and the next run's 0 replaces it.
  EXPECT_EQ(record.stages[0].knockOuts, 3);
  award = knightresult::Score(record, KnightResultRow(0), FramesFor(49), kFps, 0, {});
  EXPECT_TRUE(award.newRecord);
  EXPECT_EQ(record.stages[0].bestTimeMs, 49000u);
  EXPECT_EQ(record.stages[0].knockOuts, 0);
}

TEST(KnightResultRulesTest, ClearingOpensTheNextStageButNotPastTheLast) {
  KnightSaveRecord record;
  record.stages[6].state = KnightStageEntry::kCleared;
  knightresult::Score(record, KnightResultRow(5), 60, kFps, 0, {});
  EXPECT_EQ(record.stages[6].state, KnightStageEntry::kCleared) << "a cleared next stage stays cleared";
  knightresult::Score(record, KnightResultRow(28), 60, kFps, 0, {});
  EXPECT_EQ(record.stages[29].state, KnightStageEntry::kOpen);
  // Stage 29 has the last entry in the record, so the step that opens the following stage must be
  // skipped while the clear itself still counts.
  const KnightAward last = knightresult::Score(record, KnightResultRow(29), 60, kFps, 0, {});
  EXPECT_TRUE(last.scored);
  EXPECT_EQ(record.stages[29].state, KnightStageEntry::kCleared);
}

TEST(KnightResultRulesTest, AStageNumberOutsideTheRecordScoresNothing) {
  // -1 and 30 lie just outside the valid 0 to 29. INT32_MAX would also overflow if the next stage
  // were worked out before the range check.
  for (int32_t stage : {-1, 30, INT32_MAX}) {
    KnightSaveRecord record;
    const KnightAward award = knightresult::Score(record, KnightResultRow(stage), 60, kFps, 1, kKnightResultBalance);
    EXPECT_FALSE(award.scored) << stage;
    EXPECT_EQ(record.experience, 0) << stage;
  }
}

TEST(KnightResultRulesTest, LevelsStopAtTheMaximumWithExperienceLeft) {
  KnightSaveRecord record;
  // 7 and the 5 of a first clear at rank 4 make 12, enough for four levels at 3 each, but only two
  // fit below the maximum of 10. The rest stays in the record.
  record.level = 8;
  record.experience = 7;
  const KnightAward award = knightresult::Score(record, KnightResultRow(0), FramesFor(30), kFps, 0, kKnightResultBalance);
  EXPECT_EQ(award.levels, 2);
  EXPECT_EQ(record.level, 10);
  EXPECT_EQ(record.experience, 6) << "12 less two levels' 3";
}

TEST(KnightResultRulesTest, TechniqueAndGutsFollowTheLevel) {
  KnightSaveRecord record;
  record.level = 5;
  record.experience = 2;  // + 5: two levels, 7
  // These are what level 5 has already earned, 5 / 2 = 2 and 5 / 3 = 1. An award is the level's
  // total less the stored value, so nothing is handed out twice.
  record.technique = 2;
  record.guts = 1;
  const KnightAward award = knightresult::Score(record, KnightResultRow(0), FramesFor(30), kFps, 0, kKnightResultBalance);
  EXPECT_EQ(record.level, 7);
  EXPECT_EQ(award.techniquePoints, 1) << "7 / 2 = 3 over 2";
  EXPECT_EQ(record.technique, 3);
  EXPECT_EQ(award.guts, 1) << "7 / 3 = 2 over 1";
  EXPECT_EQ(record.guts, 2);
}

TEST(KnightResultRulesTest, AHugeNegativeTechniqueFromTheSaveDoesNotOverflow) {
  KnightSaveRecord record;
  record.level = 4;
  // The clear brings level 5, whose total is 5 / 2 = 2. Taking INT32_MIN from 2 gives more than an
  // int32_t holds, so the difference has to be worked out wider and clamped.
  record.technique = INT32_MIN;
  const KnightAward award = knightresult::Score(record, KnightResultRow(0), FramesFor(30), kFps, 0, kKnightResultBalance);
  EXPECT_EQ(record.technique, 2);
  EXPECT_EQ(award.techniquePoints, INT32_MAX) << "clamped, not wrapped";
}

TEST(KnightResultRulesTest, NoTechniqueOnceEveryTrapIsAtTheTop) {
  KnightSaveRecord record;
  // Level 7 would otherwise bring 7 / 2 = 3 points. With no trap left to raise, neither the award
  // nor the stored technique moves.
  std::fill(std::begin(record.trapLevels), std::end(record.trapLevels), knightresult::kTopTrapLevel);
  record.level = 5;
  record.experience = 2;
  const KnightAward award = knightresult::Score(record, KnightResultRow(0), FramesFor(30), kFps, 0, kKnightResultBalance);
  EXPECT_EQ(award.techniquePoints, 0);
  EXPECT_EQ(record.technique, 0);
  EXPECT_GT(award.guts, 0) << "guts still grow";
}

TEST(KnightResultRulesTest, ZeroLevelsPerPointOrNoExperiencePerLevelAwardNothing) {
  KnightSaveRecord record;
  record.level = 4;
  record.experience = 100;
  // The order is that of kKnightResultBalance. Zero experience per level must mean no levels, not
  // free ones, even with 100 in the record, and the zero levels per point must not be divided by.
  const KnightAward award = knightresult::Score(record, KnightResultRow(0), FramesFor(30), kFps, 0, {0, 10, 0, 5, 0, 4});
  EXPECT_EQ(award.levels, 0);
  EXPECT_EQ(award.techniquePoints, 0);
  EXPECT_EQ(award.guts, 0);
}

}  // namespace
