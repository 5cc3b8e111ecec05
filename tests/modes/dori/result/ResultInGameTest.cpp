// The stage result and the stage end in the running game on the sample data: a fast clear of the first stage booked, then decide leads through the autosave to the caravan.
#include <gtest/gtest.h>

#include <memory>

#include "compat/win32/FileRead.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/result/CDoriStats.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/support/InGameFixture.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

namespace {

class ResultInGame : public hgtest::InGameFixture {};

TEST_F(ResultInGame, AFastFirstClearIsBookedAndDecideLeadsToTheCaravan) {
  CDoriZemra* root = RequestHeroRoot();
  ASSERT_NE(root, nullptr);
  game_->Frames(2);
  root->stageRecord = BareMapSetting(0);
  root->stageRecord.nextStageA = 1;
  root->QuestTimer().total = 29990.0f;
  ASSERT_NE(root->State().ownHero, nullptr);
  root->State().ownHero->SetGold(150);

  Layer(2).SetNextSeq(0, CDoriResult::kSceneId, "");
  game_->Frames(2);
  auto* result = dynamic_cast<CDoriResult*>(game_->State()->seqManager->SceneOf(2));
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->FastClear());
  const SaveData& save = game_->State()->Progress();
  EXPECT_EQ(save.bestRecords[0][0].set, 1);
  EXPECT_EQ(save.bestRecords[0][0].bestTime, 2999);
  EXPECT_STRNE(result->Row().gradeTitle[0], "") << "the sample result list is read";

  game_->Frames(80);  // the fade-in
  game_->Input().SetKey(kDecideVk, true);
  game_->Frame();
  game_->Input().SetKey(kDecideVk, false);
  ASSERT_TRUE(RunUntil([&] { return Layer(2).currentSceneId == CDoriStats::kSceneId; }, 120));
  EXPECT_EQ(save.cappedTotal, 150u);
  ASSERT_TRUE(RunUntil([&] { return Layer(2).currentSceneId == CDoriStats::kCaravanSceneId; }, 1200));
  EXPECT_EQ(Layer(2).requestInt, CDoriStats::kCaravanFirstClear);
  EXPECT_NE(save.stages[0].normalClear, 0);
}

}  // namespace
