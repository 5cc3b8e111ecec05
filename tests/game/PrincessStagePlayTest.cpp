// The princess's stages played on the sample data: without input on the first the gate lets her out, the outward trip's last row reaches the goal, the trip turns and she comes home to the result, which counts up, keeps the stage's records and leads on to the post-stage event; with fire held she brings down the chaser past the turn and takes its coin; on the second the script stops her until the time is up.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/result/CPrincessResult.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"
#include "tests/game/PrincessPlayer.h"
#include "tests/modes/princess/result/PrincessResultCases.h"

namespace {

class PrincessStagePlay : public princessplay::PrincessPlayer {
 protected:
  // Far enough for her to be out of the gate with the knights around her,
  // well before the goal.
  static constexpr int kUnderWayFrames = 300;
  CPrincessBattle* Battle() const { return SubScene<CPrincessBattle>(); }
  // The active chaser the map places past the turn; null before it comes in
  // and once it is down.
  const PrincessEnemyUnit* ActiveChaser() const {
    constexpr int kChaserKind = 1;
    CPrincessBattle* battle = Battle();
    if (battle == nullptr) return nullptr;
    for (const PrincessEnemyUnit* unit = battle->Enemies().ListOf(CPrincessEnemySet::kActive).oldest; unit != nullptr;
         unit = unit->next) {
      if (unit->aiKind == kChaserKind) return unit;
    }
    return nullptr;
  }
  static constexpr int kFireRight = 'X';
};

TEST_F(PrincessStagePlay, WithoutInputTheFirstStageReachesItsGoalComesHomeAndAsksForTheResult) {
  IntoTheStage(0);
  if (HasFatalFailure()) return;
  Game().Frames(kUnderWayFrames);
  Picture("tests/data/princess_stage_under_way.png");
  ASSERT_TRUE(Wait([&] { return TestPrincessFlag(CPrincessBattle::kGoalFlag); }, 6000))
      << "the outward trip reaches its end";
  ASSERT_TRUE(Wait([&] { return !Asked(2).empty() && Asked(2).back() == CPrincessBattle::kResultSceneId; }, 6000))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->result.goalReached, 1);
  EXPECT_EQ(root->result.knightsLost, 0);
  EXPECT_GT(root->result.playFrames, 0);
}

// The result after the first stage: it counts the time up (the picture is
// taken while it does), the first decide shows everything, the second asks for
// the post-stage event; the save block holds the stage's records byte for byte.
TEST_F(PrincessStagePlay, TheFirstStageWonLeadsToTheResultWhoseTwoDecidesAskForThePostStageEvent) {
  IntoTheStage(0);
  if (HasFatalFailure()) return;
  // No records yet, as the mode's first start leaves them.
  princessresulttest::ClearStageRecords(*GetPrincessSave());
  ASSERT_TRUE(Wait([&] { return SubScene<CPrincessResult>() != nullptr; }, 12000))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  CPrincessResult* result = SubScene<CPrincessResult>();
  ASSERT_TRUE(Wait([&] { return Idle() && result->DisplayState() == CPrincessResult::kCountTime &&
                                result->ShownTime() > 0; }, 300));
  Picture("tests/data/princess_result_counting.png");
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  const uint32_t stageTime = result->Outcome().stageTime;
  EXPECT_EQ(stageTime, static_cast<uint32_t>(root->result.playFrames)) << "60ths at 60 Hz";

  Tap(kDecide);
  EXPECT_EQ(result->DisplayState(), CPrincessResult::kAllShown);
  // The scene is gone once the post-stage event replaces it.
  const auto outcome = result->Outcome();
  result = nullptr;
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return !Asked(2).empty() && Asked(2).back() == CPrincessResult::kPostEventSceneId; }, 60))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));

  // The princess record as the save block lays it out.
  const SaveData* block = Game().SaveBlock();
  ASSERT_NE(block, nullptr);
  const uint8_t* record = block->Bytes() + offsetof(SaveData, princess);
  uint32_t storedTime = 0;
  int32_t storedScore = -1;
  std::memcpy(&storedTime, record + offsetof(PrincessSaveRecord, bestTime), sizeof storedTime);
  std::memcpy(&storedScore, record + offsetof(PrincessSaveRecord, bestScore), sizeof storedScore);
  EXPECT_EQ(storedTime, stageTime);
  EXPECT_EQ(storedScore, outcome.stageScore);
  EXPECT_EQ(record[offsetof(PrincessSaveRecord, bestClass)], outcome.rank);
  EXPECT_EQ(record[offsetof(PrincessSaveRecord, fewestLost)], 0) << "no knight lost";
  EXPECT_NE(record[offsetof(PrincessSaveRecord, eventFlags) + 50 / 8] & (1u << (50 % 8)), 0) << "stage 0 cleared";
  int32_t gold = 0;
  std::memcpy(&gold, record + offsetof(PrincessSaveRecord, gold), sizeof gold);
  EXPECT_EQ(gold, outcome.hiring.goldLeft);
}

// Shooting right all the way: the chaser that waits past the turn is hit, falls
// and flings out its coin, which comes to her and raises the gold; hiring the
// knights only ever lowers it, so a rise is the coin.
TEST_F(PrincessStagePlay, WithFireHeldRightTheChaserPastTheTurnFallsAndItsCoinRaisesTheGold) {
  IntoTheStage(0);
  if (HasFatalFailure()) return;
  Game().Input().SetKey(kFireRight, true);
  int16_t chaserStart = 0;
  ASSERT_TRUE(Wait([&] {
    const PrincessEnemyUnit* chaser = ActiveChaser();
    if (chaser != nullptr && chaserStart == 0) chaserStart = chaser->hitPoints;
    return chaser != nullptr && chaser->hitPoints < chaserStart;
  }, 3000)) << "an arrow reaches the chaser";
  Picture("tests/data/princess_stage_shooting.png");
  const int32_t goldBefore = Battle()->gold;
  bool rose = false;
  int32_t last = goldBefore;
  ASSERT_TRUE(Wait([&] {
    CPrincessBattle* battle = Battle();
    if (battle == nullptr) return true;
    rose = rose || battle->gold > last;
    last = battle->gold;
    return rose;
  }, 600)) << "the gold went from " << goldBefore << " to " << last;
  EXPECT_EQ(ActiveChaser(), nullptr) << "the chaser is down";
  Game().Input().SetKey(kFireRight, false);
}

// Stage 1's script stops her: the trip never ends and the time runs out.
TEST_F(PrincessStagePlay, TheSecondStageStandsStillUntilTheTimeIsUpAndAsksForTheGameOver) {
  IntoTheStage(1);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Wait([&] { return !Asked(2).empty() && Asked(2).back() == CPrincessBattle::kGameOverSceneId; }, 4000))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  EXPECT_FALSE(TestPrincessFlag(CPrincessBattle::kGoalFlag));
}

}  // namespace
