// Tests of the princess run's totals: the class total and final class, the sums over cleared stages only, damaged records, the shown numbers and the top class's save bit.
#include "modes/princess/total/PrincessRunTotals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"

namespace princess_run_totals_test {
namespace {

// A record whose first `cleared` stages are cleared with that class and the given records.
PrincessSaveRecord Cleared(int cleared, uint8_t cls, int32_t score = 10, uint32_t time = 600, uint8_t lost = 2) {
  PrincessSaveRecord record;
  // All stages start with the markers for no record, so those left uncleared carry no time or
  // losses that a sum could pick up by mistake.
  for (int s = 0; s < PrincessSaveRecord::kStages; ++s) {
    record.fewestLost[s] = PrincessSaveRecord::kNoFewestLost;
    record.bestTime[s] = PrincessSaveRecord::kNoBestTime;
  }
  for (int s = 0; s < cleared; ++s) {
    record.SetFlag(SaveData::kPrincessFirstBit + s);
    record.bestClass[s] = cls;
    record.bestScore[s] = score;
    record.bestTime[s] = time;
    record.fewestLost[s] = lost;
  }
  return record;
}

// A cleared stage adds its class, at most 5, and an uncleared one adds 1. So 23 stages at class 5
// give 115 + 7 = 122 and final class 5, while 22 give 110 + 8 = 118 and class 4. A stage cleared
// at class 0 adds 0, yet the final class never drops below 1.
TEST(PrincessRunTotalsTest, TheClassTotalCountsClearedStagesByClassUpToFiveAndTheRestAsOne) {
  struct Case {
    const char* what;
    int cleared;
    uint8_t cls;
    int32_t total;
    int32_t finalClass;
  } cases[] = {
      {"every stage at the top class", 30, 5, 150, 5},
      {"every stage above the top class", 30, 9, 150, 5},
      {"classes 6 to 9 count as 5", 30, 6, 150, 5},
      {"nothing cleared", 0, 0, 30, 1},
      {"every stage at class 4", 30, 4, 120, 4},
      {"29 at the top, one not cleared", 29, 5, 146, 5},
      {"23 at the top: 122", 23, 5, 122, 5},
      {"22 at the top: 118", 22, 5, 118, 4},
      {"every stage at class 1", 30, 1, 30, 1},
      {"cleared at class 0 counts less than not cleared", 30, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const PrincessRunTotals totals = SumPrincessRun(Cleared(c.cleared, c.cls));
    EXPECT_EQ(totals.classTotal, c.total) << c.what;
    EXPECT_EQ(totals.finalClass, c.finalClass) << c.what;
    EXPECT_EQ(totals.cleared, c.cleared) << c.what;
  }
}

// Each class covers 30 totals and ends on a multiple of 30, so thirty stages at class 4 make 120
// and give exactly 4, and one point more gives 5. Zero and negative totals stay at class 1.
TEST(PrincessRunTotalsTest, TheFinalClassStepsAtEachFloor) {
  struct Case {
    int32_t total;
    int32_t cls;
  } cases[] = {{150, 5}, {121, 5}, {120, 4}, {91, 4}, {90, 3}, {61, 3}, {60, 2}, {31, 2}, {30, 1}, {0, 1}, {-5, 1}};
  for (const Case& c : cases) EXPECT_EQ(PrincessFinalClass(c.total), c.cls) << c.total;
}

TEST(PrincessRunTotalsTest, OnlyClearedStagesAddTheirRecordsAndStagesPastThirtyAreNotRead) {
  PrincessSaveRecord record = Cleared(3, 5, 1000, 3600, 4);
  // Records of stages not cleared, and of stages past the 30, are ignored.
  record.bestScore[5] = 777;
  record.bestTime[5] = 123;
  record.fewestLost[5] = 9;
  // Stage index 30 is the first one past the run. Were it read, cleared would be 4 and the score
  // sum 3555.
  record.SetFlag(SaveData::kPrincessFirstBit + 30);
  record.bestScore[30] = 555;
  record.bestClass[30] = 5;
  const PrincessRunTotals totals = SumPrincessRun(record);
  EXPECT_EQ(totals.cleared, 3);
  EXPECT_EQ(totals.scoreSum, 3000u);
  EXPECT_EQ(totals.timeSum, 3u * 3600u);
  EXPECT_EQ(totals.knightsSum, 12u);
  // Three stages at class 5 add 15, and the 27 uncleared ones add 1 each.
  EXPECT_EQ(totals.classTotal, 15 + 27);
}

TEST(PrincessRunTotalsTest, HugeTimesAndScoresAddUpIn64BitsAndDamagedRecordsCountNothing) {
  const PrincessRunTotals huge = SumPrincessRun(Cleared(30, 5, INT32_MAX, 0xFFFFFFFEu, 200));
  // The factor is 64 bits wide, so the expected value is not itself cut to 32 bits.
  EXPECT_EQ(huge.timeSum, 30ull * 0xFFFFFFFEull);
  EXPECT_EQ(huge.scoreSum, 30ull * INT32_MAX);
  EXPECT_EQ(huge.knightsSum, 6000u);
  // A cleared stage without its records (markers still in place) or with a
  // negative score adds no time, knights or score.
  const PrincessRunTotals markers =
      SumPrincessRun(Cleared(30, 5, -50, PrincessSaveRecord::kNoBestTime, PrincessSaveRecord::kNoFewestLost));
  EXPECT_EQ(markers.timeSum, 0u);
  EXPECT_EQ(markers.knightsSum, 0u);
  EXPECT_EQ(markers.scoreSum, 0u);
  // Missing records do not touch the class: thirty stages at class 5 still total 150.
  EXPECT_EQ(markers.finalClass, 5);
  PrincessSaveRecord noise;
  // With all bits set each stage reads as cleared, the classes are far above 5 and count as 5, and
  // the scores read as -1 and add nothing.
  std::memset(static_cast<void*>(&noise), 0xFF, sizeof noise);
  const PrincessRunTotals damaged = SumPrincessRun(noise);
  EXPECT_EQ(damaged.classTotal, 150);
  EXPECT_EQ(damaged.scoreSum, 0u);
}

// Time is given in sixtieths and shown as minutes, seconds and hundredths: 59 sixtieths are 98
// hundredths, cut from 98.33. Minutes do not roll over into hours, so 150 stays 150. Scores gain
// two zeros, and a number wider than its padding is printed in full.
TEST(PrincessRunTotalsTest, TheShownNumbers) {
  struct Case {
    int32_t cleared;
    uint64_t time;
    uint64_t score;
    uint64_t knights;
    const char* ratio;
    // As the time is written in pieces here, no digit can be read as part of the hex escape before
    // it.
    const char* shownTime;
    const char* shownScore;
    const char* shownKnights;
  } cases[] = {
      {30, 0, 0, 0, "100\x81\x93", "00\x81\x66" "00\x81\x66" "00", "       0", "   0"},
      {29, 59, 12, 7, " 96\x81\x93", "00\x81\x66" "00\x81\x66" "98", "    1200", "   7"},
      {1, 3600 * 12 + 60 * 5 + 30, 123456, 1234, "  3\x81\x93", "12\x81\x66" "05\x81\x66" "50", "12345600", "1234"},
      {0, 60ull * 60 * 150, 0, 0, "  0\x81\x93", "150\x81\x66" "00\x81\x66" "00", "       0", "   0"},
      // Thirty records near 2^32 sixtieths: far past what 32 bits hold.
      {30, 30ull * 0xFFFFFFFEull, 30ull * INT32_MAX, 7650, "100\x81\x93", "35791394\x81\x66" "07\x81\x66" "00",
       "6442450941000", "7650"},
  };
  for (const Case& c : cases) {
    PrincessRunTotals totals;
    totals.cleared = c.cleared;
    totals.timeSum = c.time;
    totals.scoreSum = c.score;
    totals.knightsSum = c.knights;
    PrincessTotalTexts texts;
    FormatPrincessTotals(totals, texts);
    EXPECT_STREQ(texts.ratio, c.ratio) << c.cleared;
    EXPECT_STREQ(texts.time, c.shownTime) << c.time;
    EXPECT_STREQ(texts.score, c.shownScore) << c.score;
    EXPECT_STREQ(texts.knights, c.shownKnights) << c.knights;
  }
}

// Only final class 5 stores anything: 0x20 in normal mode, 0x40 in hard mode. The bit is added to
// what is there, so 0x07 becomes 0x27 or 0x47, and a save that has 0x20 ends with both as 0x60.
TEST(PrincessRunTotalsTest, TheTopClassSetsTheBitOfItsDifficultyAndLeavesTheHerosBits) {
  struct Case {
    int32_t finalClass;
    uint8_t hard;
    int32_t before;
    int32_t after;
  } cases[] = {{5, 0, 0x07, 0x27}, {5, 1, 0x07, 0x47}, {5, 1, 0x20, 0x60}, {4, 0, 0x01, 0x01}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    SaveData save;
    save.Zero();
    save.hard_mode = c.hard;
    save.finalStagesReached = c.before;
    PrincessRunTotals totals;
    totals.finalClass = c.finalClass;
    // The return value tells whether the top class was reached, also where the save is left
    // unchanged.
    EXPECT_EQ(StorePrincessTopClass(totals, save), c.finalClass == 5);
    EXPECT_EQ(save.finalStagesReached, c.after) << c.finalClass << " hard " << int{c.hard};
  }
}

}  // namespace
}  // namespace princess_run_totals_test
