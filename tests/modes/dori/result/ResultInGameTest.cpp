// The stage result and the stage end in the running game on the sample data: a fast clear of the first stage booked, then decide leads through the autosave to the caravan.
#include <gtest/gtest.h>

#include <memory>

#include "compat/win32/FileRead.h"
#include "modes/dori/caravan/CDoriCaravan.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/result/CDoriStats.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/util/cMovableNode.h"
#include "tests/support/InGameFixture.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

namespace {

constexpr int kSkipVk = 13;

class ResultInGame : public hgtest::InGameFixture {};

TEST_F(ResultInGame, AFastFirstClearIsBookedAndDecideLeadsToTheCaravan) {
  // After the root's entry, which asks for the naming on a new save.
  StartHeroRoot();
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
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

// The caravan after the first sample stage: its town is "cara00"; the
// arrival is skipped, the hero walks to the stop and leaves for the second
// stage's field.
TEST_F(ResultInGame, TheFirstStagesCaravanLeadsToTheSecondStagesField) {
  StartHeroRoot();
  CDoriZemra* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  // Stage 0 of the sample stage list, with its named tables.
  root->StartStageById(0, 0, 0);
  game_->Frames(2);
  ASSERT_STREQ(root->stageRecord.caravanTown, "cara00");
  // As the result leaves it after a first clear of stage 0.
  root->nextStageChosen = 1;
  Layer(2).SetNextSeq(CDoriStats::kCaravanFirstClear, CDoriStats::kCaravanSceneId, "");
  ASSERT_TRUE(RunUntil([&] { return Layer(2).currentSceneId == CDoriStats::kCaravanSceneId; }, 10));
  auto* caravan = SceneOn<CDoriCaravan>(2);
  ASSERT_NE(caravan, nullptr);
  EXPECT_STREQ(root->TownTable(0)->GetName(), "cara00");
  ASSERT_GT(caravan->ObjectCount(), 1);
  // The arrival plays; the skip key (Enter) ends it once the hero has walked in.
  ASSERT_TRUE(RunUntil([&] { return caravan->TownState() == CDoriTown::kMain; }, 200));
  EXPECT_EQ(caravan->phase, CDoriCaravan::kArrive);
  game_->Input().SetKey(kSkipVk, true);
  game_->Frame();
  game_->Input().SetKey(kSkipVk, false);
  ASSERT_TRUE(RunUntil([&] { return caravan->phase == CDoriCaravan::kTown; }, 5));

  const CDoriTown::TownObject& stop = caravan->Object(1);
  cMovableNode* node = root->State().ownHero->GetNode();
  node->SetPos(static_cast<float>(stop.left + stop.right) / 2.0f - CDoriTown::kHeroCentre, node->y);
  game_->Frame();
  PressDecide();
  EXPECT_EQ(caravan->leaving, 1);
  EXPECT_STREQ(caravan->destination, CDoriCaravan::kNextStageDestination);
  ASSERT_TRUE(RunUntil([&] { return Layer(2).currentSceneId == kDoriFieldSceneId; }, 200));
  EXPECT_EQ(root->CurrentStage(), 1);
}

}  // namespace
