// The HUD, group set and treasure set find their place in the running princess root's registry and give it back when they go.
#include <gtest/gtest.h>

#include <memory>

#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

CSeqSkeleton* MakeRootOrTestScene(int sceneId, int layer) {
  if (sceneId == CPrincessZemra::kSceneId) return new CPrincessZemra();
  return servicestest::MakeTestScene(sceneId, layer);
}

class PrincessSetRegistryTest : public servicestest::GlobalFixture {
 protected:
  PrincessSetRegistryTest() {
    AddLayers();
    global_->seqManager->SetFactory(&MakeRootOrTestScene);
    global_->seqManager->Layer(1).SetNextSeq(0, CPrincessZemra::kSceneId, "");
    global_->seqManager->Update();
  }
};

TEST_F(PrincessSetRegistryTest, EachObjectRegistersWhileItLives) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  PrincessRegistry& r = root->registry;
  {
    CPrincessHUD hud;
    CPrincessGroupSet groups;
    CPrincessTreasureSet treasures;
    EXPECT_EQ(r.hud, &hud);
    EXPECT_EQ(r.groups, &groups);
    EXPECT_EQ(r.treasures, &treasures);
  }
  EXPECT_EQ(r.hud, nullptr);
  EXPECT_EQ(r.groups, nullptr);
  EXPECT_EQ(r.treasures, nullptr);
}

TEST_F(PrincessSetRegistryTest, AnOlderObjectGoingDoesNotClearItsSuccessor) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  auto first = std::make_unique<CPrincessTreasureSet>();
  CPrincessTreasureSet second;
  first.reset();
  EXPECT_EQ(root->registry.treasures, &second);
}

TEST_F(PrincessSetRegistryTest, DefaultLinksLeaveABattleWithoutItsObjectsStill) {
  // No princess to steer: nothing moves and nothing is taken; no coin unit in
  // an unloaded table: no coin.
  CPrincessTreasureSet treasures;
  EXPECT_EQ(treasures.MakeGold({}, 10, 0.0f, 0.0f), nullptr);
  treasures.Update();
  CPrincessGroupSet groups;
  groups.Update();
  CPrincessHUD hud;
  hud.PushMessage("nobody reads this", 1);
  hud.Update();
  hud.Update();
  hud.Update();
  EXPECT_EQ(hud.QueuedMessages(), 0u);
  EXPECT_FLOAT_EQ(hud.StageProgress({100.0f, 100.0f}), CPrincessHUD::kProgressStart);
}

}  // namespace
