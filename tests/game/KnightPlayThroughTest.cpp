// The knight's mode on the sample data, played by keys alone: a player who has cleared the other modes and named the knight comes through the mode's root and loading scene into the first battle, crosses into the foes' half, opens the pause menu, escorts the chanting sage to her spell, decides through the result and the autosave to the world map, and walks on to the next stage's trap-making night and battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "compat/win32/Random.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/util/cMovableNode.h"
#include "tests/game/KnightPlayer.h"
#include "tests/game/PlayThroughRun.h"
#include "tests/support/SampleData.h"
#include "world/action/CToviActionEngine.h"

namespace {

constexpr const char* kBattlePicture = "tests/data/knight_battle.png";
constexpr const char* kBannerPicture = "tests/data/knight_area_banner.png";
constexpr const char* kPausePicture = "tests/data/knight_pause_menu.png";
constexpr const char* kNightPicture = "tests/data/knight_trap_night.png";

TEST_F(KnightPlayer, AKnightWhoHasPlayedEscortsTheSageThroughTheFirstStageByKeysAlone) {
  BeginKnightRun(hgtest::SampleSave(hgtest::SampleSaveKind::KnightPlayed));
  if (HasFatalFailure()) return;
  compat::srand(1);
  ComeToTheBattle();
  if (HasFatalFailure()) return;
  const CKnightZemra* root = CKnightZemra::Running();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->currentStage, nullptr);
  EXPECT_EQ(root->currentStage->stage, 0);
  EXPECT_EQ(root->makableToolCount, CKnightZemra::kTools) << "every sample makable tool has its unit";
  EXPECT_EQ(root->StageRowCount(), 30);

  // The opening banner holds the battle, then the field is the player's.
  ASSERT_TRUE(Wait([&] { return Playing() && Battle()->events->bannerFrames == 0; }, 900)) << "the opening ends";
  ASSERT_TRUE(Battle()->HasCharacters());
  EXPECT_EQ(Battle()->sage->timerSteps, 2) << "the sage starts on the chant ring, which doubles her chant";
  Picture(kBattlePicture);

  // Right, across the area column: its label's banner holds the battle.
  ASSERT_TRUE(Press([&] { return Battle()->events->bannerFrames > 0; }, 900, 0, {compat::input::kVkRight}))
      << "the area's banner";
  EXPECT_GE(KnightX(), static_cast<float>(kAreaColumn * kTile));
  EXPECT_EQ(Battle()->wait, kBannerFrames) << "the banner holds the battle";
  // The HUD, and the banner with it, shows once the area's script has run.
  ASSERT_TRUE(Wait([&] { return !Battle()->ScriptOrChoice() && Battle()->events->bannerFrames < kBannerFrames - 20; },
                   300))
      << "the banner comes up with the HUD";
  Picture(kBannerPicture);

  // The pause menu, shown, and closed again by the pause key.
  ASSERT_TRUE(Wait([&] { return Playing(); }, 300));
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return Battle()->state == CKnightBattle::kStatePause; }, 60));
  Game().Frames(20);
  Picture(kPausePicture);
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return Battle()->state == CKnightBattle::kStatePlay; }, 60)) << "the pause key closes it";

  // Back beside the sage, tackling what comes for her; the chant runs down
  // to her spell and the result is asked for.
  EXPECT_EQ(PlayBattle(Plan::kGuard), CKnightBattle::kResultScene) << "the chant ends with the sage standing";
  EXPECT_EQ(SceneOn(1), CKnightZemra::kSceneId);
  EXPECT_EQ(ModeScenes(), (std::vector<int>{CKnightZemra::kLoadingSceneId, CKnightBattle::kSceneId,
                                            CKnightBattle::kResultScene}));

  // Decide through the result's windows: the autosave, then the world map.
  ASSERT_TRUE(Press([&] { return AskedFor(CKnightBattle::kStageSelectScene) > 0; }, 3000, 20))
      << "the result leads through the autosave to the stage select; layer 2 was asked for "
      << testing::PrintToString(Asked(2));
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CKnightBattle::kStageSelectScene && Idle(); }, 300));
  Game().Frames(30);
  EXPECT_EQ(SceneOn(2), CKnightBattle::kStageSelectScene) << "the world map waits for the player";
  const std::vector<uint8_t> cloud = CloudSave();
  SaveData saved;
  ASSERT_EQ(cloud.size(), sizeof saved);
  std::memcpy(static_cast<void*>(&saved), cloud.data(), sizeof saved);
  EXPECT_EQ(saved.knight.stages[0].state, KnightStageEntry::kCleared);
  EXPECT_GT(saved.knight.stages[0].bestTimeMs, 0u);
  EXPECT_EQ(saved.knight.stages[1].state, KnightStageEntry::kOpen);

  // Right to the next stage and decide on it: its trap-making night, then its battle.
  Tap(compat::input::kVkRight);
  Game().Frames(90);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneTrapMaking && Idle(); }, 600)) << "the trap-making night";
  Game().Frames(30);
  Picture(kNightPicture);
  ASSERT_TRUE(Press([&] { return SceneOn(2) == CKnightBattle::kSceneId; }, 3000, 20))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  EXPECT_EQ(ModeScenes(),
            (std::vector<int>{CKnightZemra::kLoadingSceneId, CKnightBattle::kSceneId, CKnightBattle::kResultScene,
                              kSceneAutoSave, CKnightBattle::kStageSelectScene, kSceneTrapMaking,
                              CKnightBattle::kSceneId}));
  ASSERT_NE(CKnightZemra::Running()->currentStage, nullptr);
  EXPECT_EQ(CKnightZemra::Running()->currentStage->stage, 1) << "the stage the world map offered next";
}

}  // namespace
