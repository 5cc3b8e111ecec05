// The knight's mode from the mode select on the sample data: a player who has cleared the other modes and named the knight comes through the mode's root and loading scene straight into the first battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/scene/CPostSeq.h"
#include "tests/game/PlayThroughRun.h"
#include "tests/support/SampleData.h"

namespace {

class KnightModeEntry : public heroquestrun::PlayThroughRun {
 protected:
  static constexpr int kSceneModeSelect = 8;
  static constexpr int kKnightRow = 3;
};

TEST_F(KnightModeEntry, TheClassicModeSelectStartsTheKnightRootAndItsFirstBattle) {
  hgtest::HeadlessOptions options;
  options.cloudSave = hgtest::SampleSave(hgtest::SampleSaveKind::KnightPlayed);
  options.stats["GameTaste"] = 1;
  BeginRun(std::move(options), 4);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Press([&] { return SceneOn(2) == kSceneModeSelect && !CPostSeq::FadeRunning(); }, 4000, 20))
      << "to the mode select";
  Game().Frames(20);
  for (int row = 0; row < kKnightRow; ++row) Tap(compat::input::kVkDown);
  Tap(kDecide);
  Game().Frames(20);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CKnightBattle::kSceneId; }, 1500)) << "the battle of the first stage";
  EXPECT_EQ(SceneOn(1), CKnightZemra::kSceneId);
  std::vector<int> asked = Asked(2);
  asked.erase(asked.begin(), std::find(asked.begin(), asked.end(), CKnightZemra::kLoadingSceneId));
  ASSERT_GE(asked.size(), 2u) << "the loading scene, then the battle";
  EXPECT_EQ(asked.front(), CKnightZemra::kLoadingSceneId);
  EXPECT_EQ(asked.back(), CKnightBattle::kSceneId);
  const CKnightZemra* root = CKnightZemra::Running();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->currentStage, nullptr);
  EXPECT_EQ(root->currentStage->stage, 0);
  EXPECT_EQ(root->makableToolCount, CKnightZemra::kTools) << "every sample makable tool has its unit";
  EXPECT_EQ(root->StageRowCount(), 30);
}

}  // namespace
