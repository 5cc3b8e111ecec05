// The princess run's two ends played on the sample data: a stage lost to the time opens the game over, whose choice leads by keys to the stage select or into the same stage again; and a save with every stage cleared shows the top class in the total result, stores its bit and returns to the mode select.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/gameover/CPrincessGameOver.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/total/CPrincessTotalResult.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneRequests.h"
#include "tests/game/PrincessPlayer.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TextField.h"

namespace {

class PrincessRunEnd : public princessplay::PrincessPlayer {
 protected:
  // A returning player's save whose princess run has cleared all 30 stages,
  // every one at a class of 5 or better.
  static std::vector<uint8_t> EveryStageClearedSave() {
    return hgtools::SealedSaveBlock([](SaveData& block) {
      hgtools::FillSampleSaveSettings(block);
      block.doriPlayed = 1;
      hgtools::SetText(block.doriName, "Hero");
      block.princessPlayed = 1;
      PrincessSaveRecord& record = block.princess;
      record.stateBits = PrincessSaveRecord::kStarted;
      for (int s = 0; s < PrincessSaveRecord::kStages; ++s) {
        record.fewestLost[s] = PrincessSaveRecord::kNoFewestLost;
        record.bestTime[s] = PrincessSaveRecord::kNoBestTime;
      }
      for (int s = 0; s < SaveData::kPrincessStages; ++s) {
        block.SetPrincessStageCleared(s);
        record.bestClass[s] = static_cast<uint8_t>(5 + s % 5);
        record.bestScore[s] = 1000 + 10 * s;
        record.bestTime[s] = 3000 + 60 * static_cast<uint32_t>(s);
        record.fewestLost[s] = static_cast<uint8_t>(s % 4);
      }
    });
  }

  // Into stage 1, whose script holds her until the time is up, and on to the
  // game over's choice, which comes without input.
  void IntoTheGameOver() {
    IntoTheStage(kHaltingStage);
    if (HasFatalFailure()) return;
    ToTheGameOversChoice();
  }
  static constexpr uint32_t kHaltingStage = 1;
};

TEST_F(PrincessRunEnd, ALostStageOpensTheGameOverWhoseSecondAnswerLeadsToTheStageSelect) {
  IntoTheGameOver();
  if (HasFatalFailure()) return;
  Picture("tests/data/princess_game_over.png");
  Tap(compat::input::kVkDown);
  Tap(kDecide);
  ASSERT_FALSE(Asked(2).empty());
  EXPECT_EQ(Asked(2).back(), CPrincessGameOver::kStageSelectSceneId);
}

TEST_F(PrincessRunEnd, TheGameOversFirstAnswerPlaysTheSameStageAgain) {
  IntoTheGameOver();
  if (HasFatalFailure()) return;
  Tap(compat::input::kVkUp);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessBattle::kSceneId && Idle(); }, 120))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->currentStage, nullptr);
  EXPECT_EQ(root->currentStageNumber, kHaltingStage);
  Game().Frames(60);
  EXPECT_EQ(SceneOn(2), CPrincessBattle::kSceneId) << "the stage runs again";
}

TEST_F(PrincessRunEnd, EveryStageClearedAtTheTopShowsTheTopClassStoresItsBitAndReturnsToTheModeSelect) {
  // A started run goes straight to the stage map.
  ComeToTheMode(EveryStageClearedSave(), [&] { return SubScene<CPrincessStageSelect>() != nullptr && Idle(); });
  if (HasFatalFailure()) return;
  scenes::RequestSubScene(CPrincessTotalResult::kSceneId);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessTotalResult::kSceneId && Idle(); }, 120));
  const CPrincessTotalResult* total = SubScene<CPrincessTotalResult>();
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->Totals().classTotal, 150);
  EXPECT_EQ(total->Totals().finalClass, PrincessRunTotals::kTopClass);
  EXPECT_EQ(total->Totals().cleared, 30);
  const SaveData& save = Global::State().Progress();
  EXPECT_EQ(save.finalStagesReached & kPrincessTopClassBit, kPrincessTopClassBit);
  EXPECT_EQ(save.finalStagesReached & kPrincessTopClassHardBit, 0);
  Game().Frames(4);
  Picture("tests/data/princess_total_result.png");
  Tap(kDecide);
  ASSERT_FALSE(Asked(1).empty());
  EXPECT_EQ(Asked(1).back(), CPrincessTotalResult::kTitleSceneId);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 600))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
}

}  // namespace
