// Tests of the princess result's rules: 60ths at either frame rate, the three grades, the class, knight hiring with its guards, the records only when strictly better, leaving, the achievements and the time text.
#include "modes/princess/result/PrincessResultRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessRecords.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "tests/modes/princess/result/PrincessResultCases.h"

namespace {

using namespace princessresult;

using princessresulttest::GradedStage;

// Starting point of the settling tests: 10 knights, 100 gold and no stage records. The 100 gold
// matters later, as a battle that ends with 120 counts as a gain of 20.
PrincessSaveRecord FreshSave() { return princessresulttest::StartedSave(10, 100); }

// Builds a supply row that is present; a default KnightHiring stands for a table without one. The
// four numbers share one type, so a swapped pair still compiles: the order is price, most, fewest,
// at once.
KnightHiring Rules(int32_t price, int32_t most, int32_t fewest, int32_t atOnce) {
  return {.present = true, .price = price, .most = most, .fewest = fewest, .atOnce = atOnce};
}

// The time is frames * 60 / rate, rounded down: 3000 frames at 50 Hz give 3600, and 1 frame gives
// 1.2, so 1. Negative frames count as 0. The largest count ends at kNoTime - 1 at both rates, so a
// real time can't be taken for the mark of no time.
TEST(PrincessResultRulesTest, TimesAreSixtiethsAtEitherFrameRate) {
  struct Case {
    int32_t frames;
    int rate;
    uint32_t expected;
  } cases[] = {
      {3600, 60, 3600},      {3000, 50, 3600},  {1500, 50, 1800}, {1, 50, 1},  {0, 60, 0},
      {-5, 60, 0},           {INT32_MAX, 60, kNoTime - 1},        {INT32_MAX, 50, kNoTime - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(SixtiethsOf(c.frames, c.rate), c.expected) << c.frames << " at " << c.rate;
}

// Thresholds run from loosest to tightest, and the grade is 1 plus the index of the first one
// missed, or 5 if none is. 100 s meets 180 and 120 but misses 90 at index 2, so the grade is 3. A
// value equal to its threshold still meets it.
TEST(PrincessResultRulesTest, EachGradeIsOnePlusTheFirstThresholdFallenShortOf) {
  const PRINCESS_MAPSETTING stage = GradedStage();
  struct Case {
    uint32_t time60;
    int32_t lost;
    int32_t score;
    PrincessGrades expected;
  } cases[] = {
      // Within every threshold: 5 each.
      {60 * 60, 2, 5000, {5, 5, 5}},
      // Just past the tightest: 4 each.
      {60 * 60 + 1, 3, 4999, {4, 4, 4}},
      // Past the loosest: 1 each.
      {180 * 60 + 1, 21, 999, {1, 1, 1}},
      {100 * 60, 6, 2500, {3, 3, 3}},
      {100 * 60, 0, 0, {3, 5, 1}},
  };
  for (const Case& c : cases) {
    const PrincessGrades g = Grade(stage, c.time60, c.lost, c.score);
    EXPECT_EQ(g.time, c.expected.time) << c.time60;
    EXPECT_EQ(g.knights, c.expected.knights) << c.lost;
    EXPECT_EQ(g.score, c.expected.score) << c.score;
  }
  // A threshold of any size from the file does not overflow its seconds.
  PRINCESS_MAPSETTING huge = stage;
  // INT32_MAX seconds times 60 needs more than 32 bits. The time then meets this first threshold
  // and misses the second, 120 s, which gives 2; a product cut to a signed 32-bit -60 would miss
  // the first and give 1.
  huge.timeThresholds[0] = INT32_MAX;
  EXPECT_EQ(Grade(huge, kNoTime - 1, 0, 0).time, 2);
}

// The feats are tried in a fixed order, and the first one met decides: time 9, knights lost 8,
// score 7, gold 6. Without a feat the sum of the three grades counts: 14 and up gives 5, 11 to 13
// gives 4, 8 to 10 gives 3, 5 to 7 gives 2, and less gives 1.
TEST(PrincessResultRulesTest, TheClassTakesTheFirstFeatThenTheGradesTotal) {
  const PRINCESS_MAPSETTING stage = GradedStage();
  struct Case {
    const char* what;
    uint32_t time60;
    int32_t lost;
    int32_t score;
    int64_t gold;
    PrincessGrades grades;
    int32_t expected;
  } cases[] = {
      {"within 1800 60ths, whatever else", 1800, 99, 0, -1000, {1, 1, 1}, 9},
      {"one 60th more", 1801, 99, 0, -1000, {1, 1, 1}, 1},
      {"no knight lost", 1801, 0, 0, 0, {1, 1, 1}, 8},
      {"the score limit reached", 1801, 1, 9000, 0, {1, 1, 1}, 7},
      {"the gold limit reached", 1801, 1, 8999, 500, {1, 1, 1}, 6},
      {"total 15", 1801, 1, 0, 0, {5, 5, 5}, 5},
      {"total 14", 1801, 1, 0, 0, {5, 5, 4}, 5},
      {"total 13", 1801, 1, 0, 0, {5, 4, 4}, 4},
      {"total 11", 1801, 1, 0, 0, {5, 5, 1}, 4},
      {"total 10", 1801, 1, 0, 0, {5, 4, 1}, 3},
      {"total 8", 1801, 1, 0, 0, {3, 4, 1}, 3},
      {"total 7", 1801, 1, 0, 0, {5, 1, 1}, 2},
      {"total 5", 1801, 1, 0, 0, {3, 1, 1}, 2},
      {"total 4", 1801, 1, 0, 0, {2, 1, 1}, 1},
  };
  // Each feat row just misses the feats above it, by 1801 60ths, one knight lost or 8999 points,
  // so a changed order of the checks shows as another class.
  for (const Case& c : cases) {
    EXPECT_EQ(ClassOf(stage, c.grades, c.time60, c.lost, c.score, c.gold), c.expected) << c.what;
  }
}

// The lost knights leave first, then gold buys, then free knights fill up to the fewest. With
// supply 5, 4 lost and 100 gold, 1 knight remains, 2 are bought at 50 each and 5 come free to
// reach 8. The most caps both ways of hiring, but a supply already above it is left as it is.
TEST(PrincessResultRulesTest, HiringBuysWhatTheGoldAllowsTopsUpAndKeepsTheMost) {
  struct Case {
    const char* what;
    int32_t supply, lost, gold;
    KnightHiring rules;
    HiringOutcome expected;  // hired, free, paid, supply, gold left
  } cases[] = {
      {"bought within the fewest", 10, 3, 120, Rules(50, 12, 8, 5), {2, 0, 2, 9, 20}},
      {"free knights to the fewest", 5, 4, 0, Rules(50, 12, 8, 5), {7, 7, 0, 8, 0}},
      {"bought and free together", 5, 4, 100, Rules(50, 12, 8, 5), {7, 5, 2, 8, 0}},
      {"at most so many at once", 10, 0, 10000, Rules(50, 100, 0, 5), {5, 0, 5, 15, 9750}},
      {"the most in supply holds", 10, 0, 10000, Rules(50, 12, 0, 50), {2, 0, 2, 12, 9900}},
      {"a price of 0 buys nobody", 10, 3, 120, Rules(0, 12, 8, 5), {1, 1, 0, 8, 120}},
      {"a price below 0 buys nobody", 10, 0, 120, Rules(-50, 12, 0, 5), {0, 0, 0, 10, 120}},
      {"above the most nobody is sold", 30, 0, 0, Rules(50, 12, 0, 5), {0, 0, 0, 30, 0}},
      {"negative gold buys nobody", 10, 0, -500, Rules(50, 12, 0, 5), {0, 0, 0, 10, -500}},
      {"a fewest above the most gives the most", 2, 0, 0, Rules(50, 6, 10, 5), {4, 4, 0, 6, 0}},
      {"the supply stays in 16 bits", 32000, 0, 0, Rules(1, INT32_MAX, INT32_MAX, 0), {767, 767, 0, 32767, 0}},
      {"a damaged supply and loss keep the counts in 32 bits", -32768, INT32_MAX, 0,
       Rules(50, INT32_MAX, INT32_MAX, 0), {INT32_MAX, INT32_MAX, 0, -32768, 0}},
  };
  // In each row hired is free plus paid, and the gold left is the gold minus price times paid. All
  // fields are compared because a wrong split between free and paid could still reach the right
  // supply.
  for (const Case& c : cases) {
    const HiringOutcome out = Hire(c.supply, c.lost, c.gold, c.rules);
    EXPECT_EQ(out.hired, c.expected.hired) << c.what;
    EXPECT_EQ(out.free, c.expected.free) << c.what;
    EXPECT_EQ(out.paid, c.expected.paid) << c.what;
    EXPECT_EQ(out.supply, c.expected.supply) << c.what;
    EXPECT_EQ(out.goldLeft, c.expected.goldLeft) << c.what;
  }
}

// With no row there is neither buying nor a free top-up: the supply is just reduced by the loss,
// 10 - 3 = 7, and 2 - 5 stops at 0.
TEST(PrincessResultRulesTest, WithoutTheSupplyRowNobodyIsHiredAndTheLostAreGone) {
  const HiringOutcome out = Hire(10, 3, 500, KnightHiring{});
  EXPECT_EQ(out.hired, 0);
  EXPECT_EQ(out.paid, 0);
  EXPECT_EQ(out.supply, 7);
  EXPECT_EQ(out.goldLeft, 500);
  EXPECT_EQ(Hire(2, 5, 0, KnightHiring{}).supply, 0) << "never below none";
}

TEST(PrincessResultRulesTest, SettleKeepsOnlyStrictlyBetterRecords) {
  const PRINCESS_MAPSETTING stage = GradedStage();
  struct Case {
    const char* what;
    uint32_t bestTime;
    int32_t bestScore;
    uint8_t bestClass;
    uint8_t fewest;
    bool timeKept, scoreKept, classKept, fewestKept;
  } cases[] = {
      {"no records yet", PrincessSaveRecord::kNoBestTime, 0, 0, 0xFF, true, true, true, true},
      {"equal records are no records", 6000, 2500, 3, 6, false, false, false, false},
      {"better records stay", 3000, 4000, 5, 1, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Settle writes into the save, so each row starts from a new one; otherwise the records of the
    // first row would decide the second.
    PrincessSaveRecord save = FreshSave();
    save.bestTime[3] = c.bestTime;
    save.bestScore[3] = c.bestScore;
    save.bestClass[3] = c.bestClass;
    save.fewestLost[3] = c.fewest;
    // 100 s, 6 knights lost and 2500 points: grade 3 each, total 9, class 3.
    PrincessBattleResult battle{.goalReached = 1, .gold = 100, .score = 2500, .playFrames = 6000, .knightsLost = 6};
    const StageOutcome out = Settle(save, battle, &stage, 3, 60, KnightHiring{});
    EXPECT_EQ(out.rank, 3) << c.what;
    EXPECT_EQ(out.stageTime, 6000u) << c.what;
    // The outcome keeps the best time from before this battle even when Settle has just stored a
    // better one in the save. Reading it after the write would give 6000 in the first row.
    EXPECT_EQ(out.bestTime, c.bestTime) << c.what;
    EXPECT_EQ(save.bestTime[3], c.timeKept ? 6000u : c.bestTime) << c.what;
    EXPECT_EQ(save.bestScore[3], c.scoreKept ? 2500 : c.bestScore) << c.what;
    EXPECT_EQ(save.bestClass[3], c.classKept ? 3 : c.bestClass) << c.what;
    EXPECT_EQ(save.fewestLost[3], c.fewestKept ? 6 : c.fewest) << c.what;
    EXPECT_EQ(save.bestTime[2], PrincessSaveRecord::kNoBestTime) << "other stages untouched";
  }
}

// Missing the goal hides the time and score but not the grades. 4000 60ths are about 67 s, over 60
// but within 90, so grade 4; 1200 points reach 1000 but not 2000, so grade 2. Of 5 knights 4 are
// lost, and with no gold 7 free ones bring the supply to 8.
TEST(PrincessResultRulesTest, AMissedGoalStillGradesAndHiresButShowsNoTimeOrScore) {
  const PRINCESS_MAPSETTING stage = GradedStage();
  PrincessSaveRecord save = FreshSave();
  save.knightSupply = 5;
  save.gold = 0;
  PrincessBattleResult battle{.goalReached = 0, .gold = 0, .score = 1200, .playFrames = 4000, .knightsLost = 4};
  const StageOutcome out = Settle(save, battle, &stage, 0, 60, Rules(50, 12, 8, 5));
  EXPECT_EQ(out.stageTime, kNoTime);
  EXPECT_EQ(out.stageScore, 0);
  EXPECT_EQ(out.grades.time, 4) << "graded from the real play frames";
  EXPECT_EQ(out.grades.score, 2) << "and the real score";
  EXPECT_EQ(out.hiring.free, 7);
  EXPECT_EQ(save.knightSupply, 8);
  EXPECT_EQ(save.bestTime[0], kNoTime) << "a stage without goal stores its mark over none";
  // What is compared with the record is the shown score of 0, not the 1200 played, so the record
  // stays 0.
  EXPECT_EQ(save.bestScore[0], 0);
}

TEST(PrincessResultRulesTest, AtFiftyHertzTheTimeIsGradedStoredAndClassedInSixtieths) {
  const PRINCESS_MAPSETTING stage = GradedStage();
  PrincessSaveRecord save = FreshSave();
  // 1500 frames at 50 Hz are 30 s: the top class, stored as 1800.
  PrincessBattleResult battle{.goalReached = 1, .gold = 100, .score = 0, .playFrames = 1500, .knightsLost = 9};
  const StageOutcome out = Settle(save, battle, &stage, 1, 50, KnightHiring{});
  EXPECT_EQ(out.rank, kTopClass);
  EXPECT_EQ(save.bestTime[1], 1800u);
  PrincessBattleResult slower = battle;
  // 1501 * 60 / 50 is 1801 after rounding down, one past the limit of 1800. Raw frames compared
  // with the limit would still pass here, so this catches a missing conversion.
  slower.playFrames = 1501;
  EXPECT_NE(Settle(save, slower, &stage, 1, 50, KnightHiring{}).rank, kTopClass);
}

// Settle takes the price of two knights from the battle's gold, 120 - 2 * 50 = 20, and leaves the
// save's gold alone. Leave then copies the rest into the save and sets the stage's flag. Settle
// has to come first, because the gain is measured against the gold the save still holds.
TEST(PrincessResultRulesTest, HiringLowersTheResultsGoldAndLeavingCarriesItAndMarksTheStage) {
  const PRINCESS_MAPSETTING stage = GradedStage();
  PrincessSaveRecord save = FreshSave();
  PrincessBattleResult battle{.goalReached = 1, .gold = 120, .score = 0, .playFrames = 5000, .knightsLost = 3};
  const StageOutcome out = Settle(save, battle, &stage, 7, 60, Rules(50, 12, 8, 5));
  EXPECT_EQ(out.goldCarried, 120);
  EXPECT_EQ(out.goldGained, 20) << "against the gold the save held";
  EXPECT_EQ(battle.gold, 20);
  EXPECT_EQ(save.gold, 100) << "the save's gold waits for the player to leave";
  EXPECT_EQ(save.knightSupply, 9);
  EXPECT_FALSE(save.TestFlag(kClearedFlagBase + 7));
  Leave(save, battle, 7);
  EXPECT_EQ(save.gold, 20);
  EXPECT_TRUE(save.TestFlag(kClearedFlagBase + 7));
}

TEST(PrincessResultRulesTest, StagesPastTheRecordsAndAMissingSettingWriteNoRecords) {
  PrincessSaveRecord save = FreshSave();
  const PrincessSaveRecord before = save;
  // Stage 40 is the first without a record slot. The result of 100 frames and no knight lost would
  // beat empty records, so a write into a wrong slot would show in the comparisons below.
  for (uint32_t stage : {40u, 41u, 205u, 255u}) {
    PrincessBattleResult battle{.goalReached = 1, .gold = 100, .score = 10, .playFrames = 100, .knightsLost = 0};
    const StageOutcome out = Settle(save, battle, nullptr, stage, 60, KnightHiring{});
    EXPECT_FALSE(out.hasRecords) << stage;
    Leave(save, battle, stage);
    EXPECT_EQ(std::memcmp(save.bestClass, before.bestClass, sizeof save.bestClass), 0) << stage;
    EXPECT_EQ(std::memcmp(save.bestTime, before.bestTime, sizeof save.bestTime), 0) << stage;
    EXPECT_EQ(std::memcmp(save.eventFlags, before.eventFlags, sizeof save.eventFlags), 0)
        << "stage " << stage << " marks no other stage's flag";
  }
  // 2000 frames are past the 1800 of class 9, so the next feat decides. A loss of 0 meets the
  // limit of 0 before the score, which would also meet its limit of 0, is looked at.
  PrincessBattleResult battle{.goalReached = 1, .gold = 100, .score = 10, .playFrames = 2000, .knightsLost = 0};
  EXPECT_EQ(Settle(save, battle, nullptr, 39, 60, KnightHiring{}).rank, 8)
      << "without a setting every limit is 0: no knight lost gives class 8";
  EXPECT_EQ(save.bestClass[39], 8);
}

// Stage numbers count from 0, so the fifth is 4 and the thirtieth is 29. Stage 44 shows that the
// number isn't wrapped at 40 back to stage 4.
TEST(PrincessResultRulesTest, TheFifthAndLastStagesUnlockTheirAchievements) {
  struct Case {
    uint32_t stage;
    int32_t achievement;
  } cases[] = {{0, 0}, {3, 0}, {4, 23}, {5, 0}, {28, 0}, {29, 24}, {30, 0}, {40 + 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(AchievementOf(c.stage), c.achievement) << c.stage;
}

// Hundredths are the remaining 60ths * 100 / 60, rounded down, so 59 gives 98. 7290 splits into 2
// minutes, 1 second and 30 60ths, which show as 50.
TEST(PrincessResultRulesTest, TheTimeShowsMinutesSecondsAndHundredthsOrDashes) {
  struct Case {
    uint32_t time60;
    // The literals are split after each separator because a hex escape takes in all hex digits
    // that follow; joined, the digits of the time would become part of the escape.
    const char* expected;
  } cases[] = {
      {0, "00\x81\x66" "00\x81\x66" "00"},
      {3600 + 61 * 60 + 30, "02\x81\x66" "01\x81\x66" "50"},
      {59, "00\x81\x66" "00\x81\x66" "98"},
      {kNoTime, "\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C"},
      {0xFFFFFFFFu, "\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C"},
  };
  for (const Case& c : cases) {
    // The dashes are the longest text here: eight characters of two bytes each, 16 bytes plus the
    // ending zero.
    char text[kTimeTextSize];
    FormatTime(c.time60, text, sizeof text);
    EXPECT_EQ(std::string(text), c.expected) << c.time60;
  }
  // Room for three bytes and the ending zero: the two digits and the first byte of the two-byte
  // separator. The cut goes by bytes and can split a character.
  char tiny[4];
  FormatTime(3600, tiny, sizeof tiny);
  EXPECT_EQ(std::string(tiny), "01\x81") << "cut to the room given";
}

}  // namespace
