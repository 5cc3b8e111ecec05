// Tests of the stage result: the clear time, the extra conditions and the grade, the booking of best records, routes and totals, and where go on and retry lead.
#include "modes/dori/result/CDoriResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/TableRecords.h"
#include "tools/writers/TableWriter.h"
#include "tests/modes/dori/result/ResultFixture.h"
#include "tools/writers/TownTableWriter.h"
#include "world/draw/CDrawDori.h"

namespace {

using resulttest::ResultFixture;

// Builds a result row with fixed time limits and two conditions to choose. The limits rise from
// one to five minutes; a clear takes the index of the first limit that is not below its time, so
// 170000 stops at 180000, index 2.
tagCscvResultList GradeRow(int32_t kind1, int32_t value1, int32_t kind2, int32_t value2) {
  tagCscvResultList row{};
  const int32_t times[] = {60000, 120000, 180000, 240000, 300000};
  std::copy(std::begin(times), std::end(times), row.gradeTime);
  row.condition1Kind = kind1;
  row.condition1Value = value1;
  row.condition2Kind = kind2;
  row.condition2Value = value2;
  return row;
}

TEST(CDoriResultClearTime, AShortTotalCountsAsSevenMinutes) {
  struct Case {
    // The limit is exactly 1000 ms: 999.9 still becomes 420000, while 1000 is kept. Fractions are
    // cut off, not rounded, so 29990.7 gives 29990.
    float totalMs;
    int32_t clearMs;
  } cases[] = {{500.0f, 420000}, {0.0f, 420000}, {999.9f, 420000}, {1000.0f, 1000}, {29990.0f, 29990},
               {29990.7f, 29990}};
  for (const Case& c : cases) EXPECT_EQ(CDoriResult::ClearTimeMs(c.totalMs), c.clearMs) << c.totalMs;
}

TEST(CDoriResultConditions, EachKindAgainstItsValue) {
  FlagSet flags;
  // Flag 150 is the only one set, so 151 is a valid flag that is off. The values -1, 720 and -5000
  // must count as unmet instead of reading outside the set.
  flags.Set(150, 1);
  struct Case {
    int32_t kind;
    int32_t value;
    bool met;
  } cases[] = {
      {0, 30000, true},  {0, 29999, false},  // time at most
      {1, 30000, true},  {1, 30001, false},  // time at least
      {2, 150, true},    {2, 151, false},    {2, -1, false}, {2, 720, false}, {2, -5000, false},  // flags
      {3, 200, true},    {3, 201, false},    // gold
      {4, 5, true},      {4, 6, false},      // level
      {5, 0, false},     {-1, 0, false},     // unknown kinds
  };
  for (const Case& c : cases) {
    // The player's side is fixed at 30000 ms, 200 gold and level 5. The cases sit on the boundary
    // and one step past it, which shows that equality meets a condition.
    EXPECT_EQ(CDoriResult::ConditionMet(c.kind, c.value, 30000, &flags, 200, 5), c.met) << c.kind << " " << c.value;
  }
  // Without a flag set a flag condition is unmet, even for the number that was on above.
  EXPECT_FALSE(CDoriResult::ConditionMet(2, 150, 30000, nullptr, 200, 5));
}

TEST(CDoriResultGrade, TheFirstLimitReachedLiftedByMetConditions) {
  struct Case {
    int32_t clearMs;
    int32_t kind1, value1, kind2, value2;
    // The mask has bit 0 for the first condition and bit 1 for the second. The class is coarser
    // than the grade: grades 0 and 1 keep their number, and grades 2 to 4 all fall into class 2.
    int32_t grade, gradeClass, mask;
  } cases[] = {
      {29990, 4, 99, 4, 99, 0, 0, 0},     // fast, nothing met
      {60000, 4, 99, 4, 99, 0, 0, 0},     // a limit equal to the time is reached
      {60001, 4, 99, 4, 99, 1, 1, 0},
      {170000, 4, 99, 4, 99, 2, 2, 0},
      {230000, 4, 99, 4, 99, 3, 2, 0},
      {230000, 4, 1, 3, 0, 1, 1, 3},      // two met lift grade 3 to 1
      {230000, 4, 99, 3, 0, 2, 2, 2},     // only the second met
      {420000, 4, 99, 4, 99, 4, 2, 0},    // past every limit: the last title
      {420000, 4, 1, 4, 99, 4, 2, 1},     // 5 - 1 is still the last
      {420000, 4, 1, 4, 1, 3, 2, 3},
      {10000, 4, 1, 4, 1, 0, 0, 3},       // never below the best
  };
  for (const Case& c : cases) {
    // The conditions met are subtracted from the time's index and the result is held between 0 and
    // 4. At 230000 the index is 3, and two met give 1. At 420000 no limit is reached, which counts
    // as 5: one met gives 4, two give 3. Flags may be null here because the cases use only gold
    // and level conditions.
    const CDoriResult::Grading g = CDoriResult::Grade(GradeRow(c.kind1, c.value1, c.kind2, c.value2), c.clearMs,
                                                      nullptr, 100, 5);
    EXPECT_EQ(g.grade, c.grade) << c.clearMs;
    EXPECT_EQ(g.gradeClass, c.gradeClass) << c.clearMs;
    EXPECT_EQ(g.metMask, c.mask) << c.clearMs;
  }
}

TEST(CDoriResultBest, ASlowerClearKeepsTheTimeButRaisesLevelAndGold) {
  StageBest best;
  // The arguments are level, gold and milliseconds, but the record keeps its time in units of 10
  // ms, so 90000 is stored as 9000. The return value speaks of the time alone.
  EXPECT_TRUE(CDoriResult::BookBest(best, 4, 300, 90000)) << "the first clear sets the record";
  EXPECT_EQ(best.set, 1);
  EXPECT_EQ(best.bestTime, 9000);
  EXPECT_FALSE(CDoriResult::BookBest(best, 7, 500, 120000));
  EXPECT_EQ(best.bestTime, 9000);
  EXPECT_EQ(best.bestLevel, 7);
  EXPECT_EQ(best.bestGold, 500);
  // Level and gold keep their highest values independently of the time, so a record may combine
  // figures from different clears.
  EXPECT_FALSE(CDoriResult::BookBest(best, 2, 100, 90000)) << "an equal time is no new record";
  EXPECT_EQ(best.bestLevel, 7);
  EXPECT_EQ(best.bestGold, 500);
  EXPECT_TRUE(CDoriResult::BookBest(best, 2, 100, 80000));
  EXPECT_EQ(best.bestTime, 8000);
  EXPECT_EQ(best.bestLevel, 7);
}

// Seat prepares the root with the stage, level, gold and total time of the clear. Constructing a
// CDoriResult then books it, which is why several tests read the save without calling Init.
// Whatever the booking depends on must be set between the two.
class CDoriResultTest : public ResultFixture {};

TEST_F(CDoriResultTest, BookingWritesTheBestRecordOfTheDifficultyAndOpensTheNextStage) {
  for (const bool hard : {false, true}) {
    // A fresh save in each pass keeps the first difficulty's record from showing up as the
    // other's.
    Save() = SaveData{};
    Save().hard_mode = hard ? 1 : 0;
    Seat(Stages(), 0, 3, 250, 95000.0f);
    auto result = std::make_unique<CDoriResult>();
    result->Init(0, "");
    EXPECT_TRUE(result->NewRecord());
    // The first index is the difficulty and the second the stage.
    const StageBest& best = Save().bestRecords[hard ? 1 : 0][0];
    EXPECT_EQ(best.set, 1);
    EXPECT_EQ(best.bestTime, 9500);
    EXPECT_EQ(best.bestLevel, 3);
    EXPECT_EQ(best.bestGold, 250);
    EXPECT_EQ(Save().bestRecords[hard ? 0 : 1][0].set, 0) << "the other difficulty stays";
    // The routes value has 1 for next stage A; the following test finds 2 for B.
    EXPECT_EQ(Save().stages[0].routes, 1);
    // A marker of -1 means opened and 0 means untouched. Stage 2, the other choice, must stay at
    // 0.
    EXPECT_EQ(Save().stages[1].equipmentMarker, -1) << "next stage A is opened";
    EXPECT_EQ(Save().stages[2].equipmentMarker, 0);
    EXPECT_EQ(root_->stagesReached, 1);
    // Grade 1 by time (95 s), the second condition (level 5) unmet, the first (flag 150) unmet.
    EXPECT_EQ(result->Graded().grade, 1);
    // The save does not hold the grade number itself: grade 1 is stored as 3, while the difficulty
    // not played reads 0.
    EXPECT_EQ(Save().stages[0].bestGrade[hard ? 1 : 0], 3);
    EXPECT_EQ(Save().stages[0].bestGrade[hard ? 0 : 1], 0);
    result.reset();
  }
}

TEST_F(CDoriResultTest, TheRouteFlagChoosesNextStageB) {
  Seat(Stages(), 0, 1, 0, 95000.0f);
  // Flag 300 is the route flag of this stage and must be on before the result is constructed,
  // since the constructor picks the route. Stage 2 is then opened in place of stage 1.
  Flags().Set(300, 1);
  CDoriResult result;
  EXPECT_EQ(Save().stages[0].routes, 2);
  EXPECT_EQ(Save().stages[2].equipmentMarker, -1);
  EXPECT_EQ(Save().stages[1].equipmentMarker, 0);
}

// The stages reached count the booked stage's place (its number plus one) and
// never go back; the stage list's largest number keeps the largest count.
TEST_F(CDoriResultTest, TheStagesReachedTakeTheBookedStagesPlaceAndTheLargestNumberKeepsTheLargest) {
  struct Case {
    int32_t number;
    int32_t reachedBefore;
    int32_t reached;
  };
  // Number 6 gives place 7, which beats the 3 held. Number 2 gives 3, which is below 9, so 9
  // stays. For INT32_MAX the plus one would overflow, so the count must stop there.
  const Case cases[] = {{0, 0, 1}, {6, 3, 7}, {2, 9, 9}, {INT32_MAX, 3, INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Save() = SaveData{};
    hgtools::MapSettingWriter stages;
    stages.Add(0, "first", c.number).nextStageA = 1;
    stages.Add(1, "second", 1);
    Seat(stages, 0, 1, 0, 95000.0f);
    // Set after seating and before the booking, which compares this count with the new place.
    root_->stagesReached = c.reachedBefore;
    CDoriResult result;
    EXPECT_EQ(root_->stagesReached, c.reached);
  }
}

TEST_F(CDoriResultTest, TheChoiceOfTheNextStageIsKeptForTheCaravan) {
  for (const bool route : {false, true}) {
    Seat(Stages(), 0, 1, 0, 95000.0f);
    // The flag is written in both passes, so a value from the pass before cannot choose the route.
    Flags().Set(300, route ? 1 : 0);
    CDoriResult result;
    // Stage A is kept as 1 and stage B as 2.
    EXPECT_EQ(root_->nextStageChosen, route ? 2 : 1) << route;
  }
  Flags().Set(300, 0);
}

TEST_F(CDoriResultTest, TheBackdropIsTheCaravanTownsLastCountingSetting) {
  // Three settings compete: 3, 5 and 8. The last needs flag 150, which stays off, so the search
  // has to fall back to 5. The object between them makes row 1 something other than a setting.
  hgtools::TownTableWriter town;
  town.Setting("", 3);
  town.Object(4, 0, 60);
  town.Setting("", 5);
  town.Setting("", 8).requiredFlag = 150;  // never set here
  struct Case {
    const char* name;
    int32_t code;
  } cases[] = {{"cara00", 5}, {"", 0}, {"missing", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The container has a single entry, so "missing" names a table that cannot be found. Both that
    // and the empty name must give code 0 with no table loaded.
    StageCscv().Assign(hgtools::ContainerWriter().Add("cara00", "", town.Bytes()).Bytes());
    hgtools::MapSettingWriter stages = Stages();
    Seat(stages, 0, 1, 0, 95000.0f);
    // Written after Seat, into the seated root's own stage record, where the result looks for the
    // town's name.
    std::snprintf(root_->stageRecord.caravanTown, sizeof root_->stageRecord.caravanTown, "%s", c.name);
    CDoriResult result;
    result.Init(0, "");
    EXPECT_EQ(result.BackdropCode(), c.code);
    const CCscvTable& loaded = *root_->TownTable(0);
    EXPECT_EQ(loaded.IsLoaded(), c.code != 0);
    if (loaded.IsLoaded()) {
      // Row 1 is the object added above with 4 as its first argument, and that 4 is found in
      // savedKind after loading.
      EXPECT_EQ(reinterpret_cast<const tagCscvTownTable*>(loaded.GetData(1))->savedKind, 4);
    }
    // The result runs none of the town's walking.
    const float x = root_->State().ownHero->GetX();
    // With the fade ended the update is not held back by it, so a hero that stays in place shows
    // that the town's walking is really not run.
    StopFade();
    result.Update();
    EXPECT_EQ(root_->State().ownHero->GetX(), x);
    result.Exit();
  }
}

TEST_F(CDoriResultTest, TheEndOfTheCourseKeepsTheStageItselfOpen) {
  hgtools::MapSettingWriter stages = Stages();
  // Seat returns the root, so the next stage can be changed on the seated record before the result
  // is constructed. With 100 as the next stage, stage 2 marks itself and does not index record
  // 100.
  Seat(stages, 2, 1, 0, 95000.0f).stageRecord.nextStageA = 100;
  {
    CDoriResult result;
    EXPECT_EQ(Save().stages[2].equipmentMarker, -1);
  }
  // The save is cleared because the first half left stage 2 marked; the loop below expects all
  // markers at 0.
  Save() = SaveData{};
  Seat(stages, 2, 1, 0, 95000.0f).stageRecord.nextStageA = -1;
  CDoriResult result;
  for (const StageRecord& record : Save().stages) EXPECT_EQ(record.equipmentMarker, 0) << "-1 opens nothing";
}

TEST_F(CDoriResultTest, ConditionsMetOnOneDifficultyShowInBothFields) {
  Save().hard_mode = 1;
  // Level 5 meets the second condition, which asks for level 5, and flag 150 is off. The mask is
  // therefore 2, and it goes into the fields of both difficulties although only the hard one was
  // played.
  Seat(Stages(), 0, 5, 0, 95000.0f);
  CDoriResult result;
  result.Init(0, "");
  EXPECT_EQ(result.Graded().metMask, 2);
  EXPECT_EQ(Save().stages[0].conditionBits[0], 2);
  EXPECT_EQ(Save().stages[0].conditionBits[1], 2);
  EXPECT_EQ(result.Graded().grade, 0) << "95 s reaches grade 1, the met condition lifts it";
}

TEST_F(CDoriResultTest, AFastClearStampsAndBouncesBackToItsSize) {
  {
    Seat(Stages(), 0, 1, 0, 29990.0f);
    CDoriResult result;
    result.Init(0, "");
    EXPECT_TRUE(result.FastClear());
    EXPECT_EQ(result.ClearMs(), 29990);
    // The stamp's phase counts down from 4 to 0 while its scale goes from 10 to 1. Phase 0 means
    // at rest, which is also where a clear without a stamp starts.
    EXPECT_EQ(result.StampPhase(), 4);
    EXPECT_FLOAT_EQ(result.StampScale(), 10.0f);
    StopFade();
    // The bounce has to end within 40 updates; the bound keeps a stuck phase from looping for
    // good.
    for (int frame = 0; frame < 40 && result.StampPhase() != 0; ++frame) result.Update();
    EXPECT_EQ(result.StampPhase(), 0);
    EXPECT_FLOAT_EQ(result.StampScale(), 1.0f);
  }
  // Exactly 30000 ms is already too slow: the stamp needs a time below 30 seconds.
  Seat(Stages(), 0, 1, 0, 30000.0f);
  CDoriResult slow;
  slow.Init(0, "");
  EXPECT_FALSE(slow.FastClear());
  EXPECT_EQ(slow.StampPhase(), 0);
}

TEST_F(CDoriResultTest, AShortTotalIsBookedAsSevenMinutes) {
  Seat(Stages(), 0, 1, 0, 500.0f);
  CDoriResult result;
  result.Init(0, "");
  // The replacement time is used throughout: the record holds 42000 units of 10 ms, the grade is
  // the last one, and the 500 ms played do not count as a fast clear.
  EXPECT_EQ(result.ClearMs(), 420000);
  EXPECT_FALSE(result.FastClear());
  EXPECT_EQ(Save().bestRecords[0][0].bestTime, 42000);
  EXPECT_EQ(result.Graded().grade, 4);
}

TEST_F(CDoriResultTest, GoddessGoldIsWhatTheRootTrackedTrumpIncluded) {
  CDoriZemra& root = Seat(Stages(), 0, 1, 120, 95000.0f);
  root.goddessGoldGiven = 777;  // a prayer and a trump that took odd sums
  // The price is there to be ignored. The gold given must come from the tracked sum, so 120 held
  // and 777 given make 897.
  root.goddessPrice = 400;
  Save().cappedTotal = 99999500;
  CDoriResult result;
  result.Init(0, "");
  EXPECT_EQ(result.GoldHeld(), 120);
  EXPECT_EQ(result.GoldGiven(), 777);
  EXPECT_EQ(result.TotalGold(), 897);
  EXPECT_EQ(Save().resultGoldAdded, 897);
  EXPECT_EQ(Save().resultTimeAdded, 95000);
  // Finish adds the 897 to the running total: 99999500 + 897 = 100000397, which is cut to
  // 99999999.
  result.Finish();
  EXPECT_EQ(Save().cappedTotal, 99999999u) << "the gold total is capped";
}

TEST_F(CDoriResultTest, GoingOnLeadsByTheNextStage) {
  // A normal next stage and the -1 that opens nothing both lead to the stats scene, told apart by
  // the integer passed on. Only 100 leads to the ending and unlocks achievement 6.
  struct Case {
    int32_t next;
    int scene;
    int integer;
    bool endAchievement;
  } cases[] = {{1, CDoriResult::kStatsSceneId, 0, false},
               {-1, CDoriResult::kStatsSceneId, -1, false},
               {100, CDoriResult::kEndingSceneId, 0, true}};
  for (const Case& c : cases) {
    // The list of unlocked ids is shared by the cases, so an ending's achievement would otherwise
    // be counted again in a later one.
    resulttest::Unlocked().clear();
    Seat(Stages(), 0, 1, 0, 95000.0f).stageRecord.nextStageA = c.next;
    CDoriResult result;
    result.Finish();
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene) << c.next;
    EXPECT_EQ(Layer(2).requestInt, c.integer) << c.next;
    const auto& ids = resulttest::Unlocked();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 6) == 1, c.endAchievement) << c.next;
  }
}

TEST_F(CDoriResultTest, ClassicLookPacksOnlyMetConditionNames) {
  for (const bool classic : {false, true}) {
    SetLookFlag(classic);
    // Level 5 leaves the first condition unmet and meets the second. The classic look moves the
    // met name up into slot 0 and leaves slot 1 empty; the other look shows both names in their
    // own slots.
    Seat(Stages(), 0, 5, 0, 95000.0f);
    CDoriResult result;
    result.Init(0, "");
    EXPECT_STREQ(result.ConditionName(0), classic ? "Reach level 5" : "Find the key");
    EXPECT_STREQ(result.ConditionName(1), classic ? "" : "Reach level 5");
  }
  SetLookFlag(false);
}

TEST_F(CDoriResultTest, TheHeroStartsTheNextStageAfresh) {
  CDoriZemra& root = Seat(Stages(), 0, 6, 900, 95000.0f);
  // The pointer is taken before the booking and read after it, so the hero is reset in place: 900
  // gold becomes 100, the held slot is emptied and the hit points are filled to the maximum.
  CCharDori* hero = root.State().ownHero;
  hero->SetHeldItemByIndex(0, 3);
  { CDoriResult result; }
  EXPECT_EQ(hero->GetGold(), 100);
  EXPECT_EQ(hero->GetHeldItem(0), nullptr);
  EXPECT_EQ(*hero->GetHpPtr(), hero->GetMaxHp());
}

TEST_F(CDoriResultTest, ExtraModesUnlockOnExit) {
  struct Case {
    int mode;
    uint8_t hard;
    uint8_t first, second;
    // Mode 4 opens the first extra and unlocks 7, with 3 added on hard. Mode 5 opens the second
    // and unlocks 8. Hard mode in the normal game unlocks nothing here. The comparison is of the
    // whole list, so the order of the ids counts.
    std::vector<int> achievements;
  } cases[] = {{4, 1, 1, 0, {3, 7}}, {4, 0, 1, 0, {7}}, {5, 0, 0, 1, {8}}, {0, 1, 0, 0, {}}};
  for (const Case& c : cases) {
    Save() = SaveData{};
    Save().hard_mode = c.hard;
    global_->gameMode = c.mode;
    resulttest::Unlocked().clear();
    Seat(Stages(), 0, 1, 0, 95000.0f);
    CDoriResult result;
    // The unlocks are read after Exit, with no Init or Finish before it.
    result.Exit();
    EXPECT_EQ(Save().doriTarnOpen, c.first) << c.mode;
    EXPECT_EQ(Save().MusicPlayerOpen, c.second) << c.mode;
    EXPECT_EQ(resulttest::Unlocked(), c.achievements) << c.mode;
  }
  global_->gameMode = 0;
}

// The keys while waiting: decide goes on, key 7 retries, both only once the
// fade-in has ended and while no message box is up; the scene leaves after its fade-out.
TEST_F(CDoriResultTest, DecideGoesOnAndKeySevenRetriesOnlyWhenFreeToListen) {
  struct Case {
    const char* name;
    int key;
    bool fadeInDone;
    bool messageBox;
    int scene;  // 0: nothing requested
    int integer;
  } cases[] = {
      {"decide", CDoriResult::kDecideKey, true, false, CDoriResult::kStatsSceneId, 0},
      {"retry", CDoriResult::kRetryKey, true, false, CDoriResult::kStatsSceneId, CDoriResult::kRetry},
      {"decide during the fade-in", CDoriResult::kDecideKey, false, false, 0, 0},
      {"decide under the message box", CDoriResult::kDecideKey, true, true, 0, 0},
      {"retry under the message box", CDoriResult::kRetryKey, true, true, 0, 0},
  };
  // The scene's keys are indices into the key table; the scripted input wants the physical key
  // stored there.
  auto hold = [](int key, bool down) { compat::input::Scripted().SetKey(KeyTable()[key].key, down); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seat(Stages(), 0, 1, 50, 95000.0f);
    Save().cappedTotal = 0;
    Layer(2).requestedSceneId = 0;
    // The result looks at what layer 4 currently shows, and 108 is the scene it treats as the
    // message box.
    Layer(4).currentSceneId = c.messageBox ? 108 : 0;
    CDoriResult result;
    result.Init(0, "");
    if (c.fadeInDone) StopFade();
    hold(c.key, true);
    CWin32Input::Instance().Update();
    result.Update();
    // The key is let go and the input updated before the next step, so the second update of the
    // result cannot see a press, nor can the next case.
    hold(c.key, false);
    CWin32Input::Instance().Update();
    const bool leaving = c.scene != 0;
    // The press is taken up at once as a leave mode, while the scene request waits for the
    // fade-out. A key pressed during the fade-in or under the box must not be remembered.
    EXPECT_EQ(result.LeaveModeNow() != CDoriResult::kWaiting, leaving);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "nothing is asked for while the fade-out runs";
    // For a leaving scene this ends the fade-out and the next update sends the request. In the
    // fade-in case it ends the fade-in instead, but the key is already up, so nothing may follow.
    StopFade();
    result.Update();
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    if (leaving) {
      EXPECT_EQ(Layer(2).requestInt, c.integer);
      EXPECT_EQ(Save().cappedTotal, 50u) << "going on and retrying both count the gold";
    }
    Layer(4).currentSceneId = 0;
  }
}

// Prayers are counted from the price's rise over the start price in steps;
// a zero or negative step counts none rather than dividing by it.
TEST_F(CDoriResultTest, PrayersCountPriceStepsAndAZeroStepNeverDivides) {
  struct Case {
    float start, step;
    // The count is the rise over the start price divided by the step, with the rest dropped: (250
    // - 100) / 50 is 3, and 270 also gives 3. A price below the start gives 0, not a negative
    // count.
    int32_t price;
    int32_t prayers;
  } cases[] = {{100.0f, 50.0f, 100, 0}, {100.0f, 50.0f, 250, 3}, {100.0f, 50.0f, 270, 3},
               {100.0f, 0.0f, 250, 0},  {100.0f, -5.0f, 250, 0}, {300.0f, 50.0f, 250, 0}};
  for (const Case& c : cases) {
    std::vector<tagCscvBallance> rows(3);
    // The start price and the step are the first two values of row 2. The two rows before it are
    // zero and serve to put it in place.
    rows[2].value[0] = c.start;
    rows[2].value[1] = c.step;
    hgtools::TableWriter writer(sizeof(tagCscvBallance));
    for (const tagCscvBallance& row : rows) writer.AddRecord(row);
    // The global holds the table through a raw pointer, so the old one is deleted before a new one
    // takes its place in each case.
    delete global_->doriBalance;
    global_->doriBalance = new CCscvTable();
    global_->doriBalance->Storage().Assign(hgtools::ContainerWriter().Add("doriBallance", "", writer.Bytes()).Bytes());
    // The table is found under its entry name without the extension, and the record size is
    // checked on loading. An assertion fits here, as the result below could not be judged without
    // the prices.
    ASSERT_TRUE(global_->doriBalance->LoadChecked("doriBallance.dat", sizeof(tagCscvBallance), "tagCscvBallance"));
    CDoriZemra& root = Seat(Stages(), 0, 1, 0, 95000.0f);
    root.goddessPrice = c.price;
    root.goddessGoldGiven = 40;
    CDoriResult result;
    result.Init(0, "");
    EXPECT_EQ(result.Prayers(), c.prayers) << c.start << " " << c.step << " " << c.price;
    EXPECT_EQ(result.GoldGiven(), 40) << "the gold given is the tracked sum, whatever the prices";
  }
}

TEST_F(CDoriResultTest, NoRootBooksNothing) {
  // Nothing was seated, so there is no root. The constructor and the three calls must all get by
  // without one and leave the save alone.
  CDoriResult result;
  result.Init(0, "");
  result.Update();
  result.Finish();
  EXPECT_EQ(Save().bestRecords[0][0].set, 0);
}

}  // namespace

namespace {

class CDoriResultItemsTest : public resulttest::ResultFixture {};

TEST_F(CDoriResultItemsTest, ItemsFoundReachEveryLaterStageAndTheCommonFlags) {
  for (const int mode : {0, 4}) {
    Save() = SaveData{};
    global_->gameMode = mode;
    Flags().Clear();
    Seat(Stages(), 1, 1, 0, 95000.0f);
    // Item flags start at 200 plus the item's id, so 205 belongs to an item and 100 does not. Both
    // are set, to show that the sharing picks by range.
    Flags().Set(205, 1);
    Flags().Set(100, 1);
    { CDoriResult result; }
    // Finds are shared in mode 0 but not in mode 4. The stage played is 1, so stage 2 is a later
    // one and stage 0 an earlier one.
    const bool shared = mode == 0;
    EXPECT_EQ(Save().stages[2].eventFlags.Test(205), shared) << mode;
    EXPECT_FALSE(Save().stages[0].eventFlags.Test(205)) << "an earlier stage keeps its own";
    EXPECT_EQ(Save().saveFlags.Test(205), shared) << mode;
    EXPECT_FALSE(Save().saveFlags.Test(100)) << "only item flags are shared";
  }
  global_->gameMode = 0;
}

TEST_F(CDoriResultItemsTest, CollectionsMarkWhatTheStageOffersAndWhetherAllIsFound) {
  // The ids run from 0 to 4. By the cases below, 1 and 2 count as equipment, 3 counts for the
  // other collection, and 0 and 4 for neither.
  LoadItems({doritest::Item(0, 1, 0), doritest::Item(1, 2, 0), doritest::Item(2, 6, 0), doritest::Item(3, 8, 0),
             doritest::Item(4, 7, 0)});
  struct Case {
    std::vector<int32_t> offered;
    std::vector<int32_t> owned;
    // Bit 0 says that the stage offers something of the collection and bit 1 that all of it is
    // found, so the values are 0, 1 and 3. Owning items 1 and 2 completes the equipment at 3,
    // while item 3 still missing keeps the other at 1.
    uint8_t equipment, items;
  } cases[] = {
      {{}, {}, 0, 0},
      {{0, 4}, {0, 4}, 0, 0},        // neither a ride nor a bag item is collected
      {{1, 2, 3}, {}, 1, 1},
      {{1, 2, 3}, {1}, 1, 1},
      {{1, 2, 3}, {1, 2}, 3, 1},
      {{1, 2, 3}, {1, 2, 3}, 3, 3},
      {{3, 99}, {3}, 0, 3},           // an item the table lacks counts for nothing
  };
  for (const Case& c : cases) {
    Save() = SaveData{};
    Flags().Clear();
    CDoriZemra& root = Seat(Stages(), 0, 1, 0, 95000.0f);
    // The item table is attached to the state of the newly seated root; without it an id could not
    // be sorted into a collection.
    root.State().itemTable = &items_;
    root.stageItems.Clear();
    // Offered and owned items use the same numbering, 200 plus the id, in two separate flag sets.
    // Id 99 therefore gets a valid flag but no table row, and it must not keep the collection from
    // being complete.
    for (int32_t id : c.offered) root.stageItems.Set(200 + id, 1);
    for (int32_t id : c.owned) Flags().Set(200 + id, 1);
    { CDoriResult result; }
    EXPECT_EQ(Save().stages[0].itemCompletion, c.equipment) << c.offered.size() << " " << c.owned.size();
    EXPECT_EQ(Save().stages[0].specialCompletion, c.items) << c.offered.size() << " " << c.owned.size();
  }
}

}  // namespace

namespace {

TEST(CDoriResultTexts, TheClearTimeInMinutesSecondsAndHundredths) {
  struct Case {
    // Minutes are not split into hours: 3723450 ms is 62 minutes, 3 seconds and 45 hundredths.
    // Rounding comes before the split, so 29995 carries over into 30 seconds and 61005 becomes
    // 61.01. The language changes only the separators, and a null language gets the same ones as
    // "eng".
    int32_t ms;
    const char* language;
    const char* shown;
  } cases[] = {
      {29990, "eng", "|00\x81\x66" "29\x81\x66" "99|"},
      {29995, "jpn", "|00\x81\x66" "30\x81\x66" "00|"},  // rounded to 10 ms
      {420000, "eng", "|07\x81\x66" "00\x81\x66" "00|"},
      {3723450, "frn", "|62\x81\x46" "03\x81\x46" "45|"},
      {61005, nullptr, "|01\x81\x66" "01\x81\x66" "01|"},
  };
  char out[64];
  for (const Case& c : cases) {
    CDoriResult::FormatClearTime(out, sizeof out, c.ms, c.language);
    EXPECT_STREQ(out, c.shown) << c.ms;
  }
}

TEST(CDoriResultTexts, TheStampFadesInWhileItBounces) {
  struct Case {
    // The phases run from 4 down to 0, and within 4, 3 and 2 the alpha follows the scale. In phase
    // 4 it rises from 51 to 152 as the stamp shrinks from 10 to 0.8. At scale 1.2 it drops from
    // 204 to 153 when phase 3 gives way to 2, so it does not rise throughout. Phases 1 and 0 are
    // opaque.
    int32_t phase;
    float scale;
    int alpha;
  } cases[] = {{4, 10.0f, 51}, {4, 0.8f, 152}, {3, 0.8f, 153}, {3, 1.2f, 204}, {2, 1.2f, 153}, {2, 1.0f, 204},
               {1, 1.0f, 255}, {0, 1.0f, 255}};
  // One step of tolerance allows for the conversion from float to a whole alpha.
  for (const Case& c : cases) EXPECT_NEAR(CDoriResult::StampAlpha(c.phase, c.scale), c.alpha, 1) << c.phase;
}

class CDoriResultDrawTest : public resulttest::ResultFixture {};

TEST_F(CDoriResultDrawTest, BothLooksDrawAfterTheirTexts) {
  for (const bool classic : {false, true}) {
    SetLookFlag(classic);
    // Level 5 and a time under 30 seconds bring a met condition and the stamp into the picture, so
    // more of the drawing is run.
    Seat(Stages(), 0, 5, 40, 29990.0f);
    CDoriResult result;
    result.Init(0, "");
    result.Update();
    CDrawDori* drawer = root_->State().ownHero->GetDrawDori();
    ASSERT_NE(drawer, nullptr);
    // Direction and frame get values that the portrait does not use, so the checks after Draw show
    // that drawing sets them itself.
    drawer->direction = 0;
    drawer->frame = 2;
    EXPECT_EQ(result.Draw(), 0);
    EXPECT_EQ(drawer->direction, 2) << "the portrait faces the player";
    EXPECT_EQ(drawer->frame, 0) << "standing";
    EXPECT_EQ(drawer->battleMode, 0);
  }
  SetLookFlag(false);
}

}  // namespace

namespace {

class CDoriResultAchievementsTest : public resulttest::ResultFixture {
 protected:
  // 0 leads right to 1 and down to 3; 1 leads left back to 0 and up to 2;
  // 3 names 77, which no row bears; 5 is never named.
  static hgtools::MapSettingWriter Map() {
    hgtools::MapSettingWriter stages;
    // A route text lists its exits separated by bars, each one a letter, an underscore and the id
    // it leads to. The field holds 40 bytes, which snprintf keeps to.
    std::snprintf(stages.Add(0, "a", 0).routes, 40, "%s", "r_1|d_3");
    std::snprintf(stages.Add(1, "b", 1).routes, 40, "%s", "l_0|u_2");
    stages.Add(2, "c", 2);
    // The first part, "x9", does not have the form of a route and must be skipped without losing
    // the part after it. That one leads to 77, which is then dropped because the table has no such
    // stage.
    std::snprintf(stages.Add(3, "d", 3).routes, 40, "%s", "x9|r_77");
    stages.Add(5, "e", 5);
    return stages;
  }
  bool Unlocked(int id) {
    const auto& ids = resulttest::Unlocked();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
};

TEST_F(CDoriResultAchievementsTest, TheReachableStagesDepthFirstEachOnce) {
  CDoriZemra& root = Seat(Map(), 0, 1, 0, 95000.0f);
  int32_t ids[CDoriResult::kMaxReachable];
  // The walk starts at stage 0 and follows 1 and then 2 to the end before it returns for 3. Stage
  // 1's way back to 0 must not restart it, and stage 5 is left out because nothing leads there.
  ASSERT_EQ(CDoriResult::ReachableStages(root.StageTable(), ids, CDoriResult::kMaxReachable), 4);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + 4), (std::vector<int32_t>{0, 1, 2, 3}));
  CCscvTable none;
  // An empty table has no routes to follow, so the ids 0 to 60 are taken instead. That is 61
  // entries, and the array must have room for them.
  EXPECT_EQ(CDoriResult::ReachableStages(none, ids, CDoriResult::kMaxReachable), 61);
  EXPECT_EQ(ids[60], 60);
}

TEST_F(CDoriResultAchievementsTest, EveryReachableStageWithBothConditionsOrFast) {
  struct Case {
    // Both conditions need bits 0 and 1, so 3 counts and 1 does not. Times are in units of 10 ms:
    // 3000 is 30 seconds and still counts as fast, 3001 does not. The last two cases show that the
    // two achievements are judged apart.
    int16_t bits;      // both condition fields of stages 0 to 3
    int32_t bestTime;  // normal best of stages 0 to 3
    bool conditions, fast;
  } cases[] = {{3, 3000, true, true}, {1, 3001, false, false}, {3, 5000, true, false}, {0, 100, false, true}};
  for (const Case& c : cases) {
    Save() = SaveData{};
    resulttest::Unlocked().clear();
    // These four stages are exactly the reachable ones of the map. Stage 5 gets neither bits nor a
    // time, so the test also shows that it is not asked for.
    for (int stage = 0; stage <= 3; ++stage) {
      Save().stages[stage].conditionBits[0] = c.bits;
      Save().stages[stage].normalClear = -1;
      Save().bestRecords[0][stage] = StageBest{.set = 1, .bestTime = c.bestTime};
    }
    // Stage 2's clear is booked now: 95 s does not lower its best.
    Seat(Map(), 2, 1, 0, 95000.0f);
    CDoriResult result;
    result.Init(0, "");
    EXPECT_EQ(Unlocked(11), c.conditions) << c.bits << " " << c.bestTime;
    EXPECT_EQ(Unlocked(19), c.fast) << c.bits << " " << c.bestTime;
  }
}

TEST_F(CDoriResultAchievementsTest, MarksCountOncePerStage) {
  CDoriZemra& root = Seat(Map(), 0, 1, 0, 95000.0f);
  // A boss hit count of 1 earns the mark with value 2, as the online test below shows by itself;
  // the missing cure item accounts for the 4. Together they make the 6 checked below.
  root.progressCounts[CDoriZemra::kBossHits] = 1;
  root.noCureItem = 1;
  // One short of the five at which achievement 30 is unlocked, so this single new mark must bring
  // it.
  root.progressCounts[CDoriZemra::kMarkBit1Stages] = 4;
  {
    CDoriResult result;
    result.Init(0, "");
  }
  EXPECT_EQ(Save().stages[0].markWord & 6, 6);
  EXPECT_EQ(root.progressCounts[CDoriZemra::kMarkBit1Stages], 5);
  EXPECT_TRUE(Unlocked(30));
  EXPECT_FALSE(Unlocked(31)) << "one no-cure stage of four";
  // The save is not cleared, so stage 0 still carries its marks. The conditions are met a second
  // time, and the count must stay at 5. After this call the root is reached through the fixture's
  // pointer and not through the reference from the first Seat.
  Seat(Map(), 0, 1, 0, 95000.0f);
  root_->progressCounts[CDoriZemra::kBossHits] = 1;
  root_->progressCounts[CDoriZemra::kMarkBit1Stages] = 5;
  CDoriResult again;
  again.Init(0, "");
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kMarkBit1Stages], 5) << "the stage had its mark";
}

TEST_F(CDoriResultAchievementsTest, AClearInAnOnlineSessionCountsItsMarksToo) {
  CDoriZemra& root = Seat(Map(), 0, 1, 0, 95000.0f);
  // The situation is the same as above, with the online mark set: neither the mark on the stage
  // nor the count towards achievement 30 may depend on it.
  global_->netPlay = 1;
  root.progressCounts[CDoriZemra::kBossHits] = 1;
  root.progressCounts[CDoriZemra::kMarkBit1Stages] = 4;
  {
    CDoriResult result;
    result.Init(0, "");
  }
  global_->netPlay = 0;
  EXPECT_NE(Save().stages[0].markWord & 2, 0);
  EXPECT_TRUE(Unlocked(30));
}

TEST_F(CDoriResultAchievementsTest, BadgesShowCollectionsAndRoutes) {
  struct Case {
    uint8_t equipment, items;
    bool secondOpened;
    // A collection's 0, 1 and 3 become badges 0, 1 and 2. The route badge is 1 with the one stage
    // opened by this booking and 2 when the other choice is open too.
    int32_t equipmentBadge, itemBadge, routeBadge;
  } cases[] = {{0, 0, false, 0, 0, 1}, {1, 3, true, 1, 2, 2}, {3, 1, false, 2, 1, 1}};
  for (const Case& c : cases) {
    Save() = SaveData{};
    Flags().Clear();
    Seat(Stages(), 0, 1, 0, 95000.0f);
    // The booking below opens stage 1 by itself, so the second route is marked by hand on stage 2.
    Save().stages[2].equipmentMarker = c.secondOpened ? -1 : 0;
    CDoriResult result;
    // The order matters: the constructor's booking writes both completion fields itself, so the
    // values go in after it, and Init must come later because the badges are expected to follow
    // them.
    Save().stages[0].itemCompletion = c.equipment;
    Save().stages[0].specialCompletion = c.items;
    result.Init(0, "");
    EXPECT_EQ(result.EquipmentBadge(), c.equipmentBadge);
    EXPECT_EQ(result.ItemBadge(), c.itemBadge);
    EXPECT_EQ(result.RouteBadge(), c.routeBadge);
  }
}

}  // namespace
