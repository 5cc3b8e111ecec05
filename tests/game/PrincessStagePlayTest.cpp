// The princess's stages played without input on the sample data: on the first the gate lets her out, the outward trip's last row reaches the goal, the trip turns and she comes home to the result; on the second the script stops her until the time is up.
#include <gtest/gtest.h>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "tests/game/PrincessPlayer.h"

namespace {

class PrincessStagePlay : public princessplay::PrincessPlayer {
 protected:
  // Far enough for her to be out of the gate with the knights around her,
  // well before the goal.
  static constexpr int kUnderWayFrames = 300;
  ~PrincessStagePlay() override { hgtest::PrincessPlaceholderMenu::stageToStart = 0; }

  // Through the opening into the battle of that stage.
  void IntoTheStage(int stage) {
    hgtest::PrincessPlaceholderMenu::stageToStart = stage;
    ComeToTheMenu();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Wait([&] { return Menu() != nullptr && Menu()->Scripts() != nullptr &&
                                  Menu()->Scripts()->Control().keyWait && Idle(); }, 600));
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessBattle::kSceneId; }, 300));
  }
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

// Stage 1's script stops her: the trip never ends and the time runs out.
TEST_F(PrincessStagePlay, TheSecondStageStandsStillUntilTheTimeIsUpAndAsksForTheGameOver) {
  IntoTheStage(1);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Wait([&] { return !Asked(2).empty() && Asked(2).back() == CPrincessBattle::kGameOverSceneId; }, 4000))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  EXPECT_FALSE(TestPrincessFlag(CPrincessBattle::kGoalFlag));
}

}  // namespace
