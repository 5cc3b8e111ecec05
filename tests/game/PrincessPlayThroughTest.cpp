// The princess mode's sample campaign played by keys alone from the mode select of a new save: the name, the opening, the first stage won with the pause menu opened and closed, a restart that loads the autosave, the second stage lost and tried again from the game over and then left from the pause menu, the last stage won, the ending and the total result, back to the mode select.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/events/CPrincessEnding.h"
#include "modes/princess/events/CPrincessPostEvent.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "modes/princess/gameover/CPrincessGameOver.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/result/CPrincessResult.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/select/PrincessStageNodes.h"
#include "modes/princess/total/CPrincessTotalResult.h"
#include "modes/princess/ui/CPrincessUI.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"
#include "runtime/util/Geometry.h"
#include "tests/game/PrincessPlayer.h"
#include "tools/sample/SamplePrincess.h"

namespace {

constexpr const char* kBattlePicture = "tests/data/princess_play_battle.png";
constexpr const char* kPausePicture = "tests/data/princess_play_pause_menu.png";
constexpr const char* kMapPicture = "tests/data/princess_play_stage_map.png";

class PrincessPlayThrough : public princessplay::PrincessPlayer {
 protected:
  static constexpr int kPause = compat::input::kVkReturn;
  static constexpr int kFirstStage = 0;
  static constexpr int kLosingStage = hgtools::kSamplePrincessHaltStage;
  static constexpr int kLastStage = hgtools::kSamplePrincessLastStage;

  CPrincessBattle* Battle() const { return SubScene<CPrincessBattle>(); }
  // The battle steerable, with no dialog open and no fade.
  bool Steering() const {
    const CPrincessBattle* battle = Battle();
    return battle != nullptr && Idle() && battle->Player().IsControllable() &&
           (battle->Window() == nullptr || !battle->Window()->IsOpen());
  }
  bool PauseOpen() const {
    const CPrincessBattle* battle = Battle();
    return battle != nullptr && battle->Window() != nullptr && battle->Window()->IsOpen();
  }
  // An active enemy inside the view and well clear of the princess and the
  // knights around her, so a picture shows it.
  bool EnemyInTheOpen() const {
    static constexpr float kClear = 120.0f, kMargin = 24.0f;
    const CPrincessBattle* battle = Battle();
    if (battle == nullptr) return false;
    const RectF view = battle->Map().ViewRect();
    const Vec2 her = battle->Player().Position();
    for (const PrincessEnemyUnit* unit = battle->Enemies().ListOf(CPrincessEnemySet::kActive).oldest; unit != nullptr;
         unit = unit->next) {
      const Vec2 at = unit->Position();
      const bool inView = at.x > view.left + kMargin && at.x < view.right - kMargin && at.y > view.top + kMargin &&
                          at.y < view.bottom - kMargin;
      if (inView && std::abs(at.x - her.x) + std::abs(at.y - her.y) > kClear) return true;
    }
    return false;
  }
  int AskedFor(int layer, int scene) const {
    int n = 0;
    for (int asked : Asked(layer)) n += asked == scene ? 1 : 0;
    return n;
  }

  // On the stage map: the arrow keys along the nodes' neighbours to the stage
  // (the shortest way), then decide on it and on its detail window; decide
  // now and then through the pre-stage words until the battle runs.
  void PlayFromTheMap(int stage) {
    WalkTo(stage);
    if (HasFatalFailure()) return;
    Game().Frames(30);
    if (stage == kLosingStage) Picture(kMapPicture);
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return Map()->DetailOpen() && Idle(); }, 60)) << "the detail window opens";
    Tap(kDecide);
    ASSERT_TRUE(Press([&] { return Steering(); }, 1500, 30))
        << "stage " << stage << " starts; layer 2 was asked for " << testing::PrintToString(Asked(2));
    const CPrincessZemra* root = CPrincessZemra::GetCurrent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->currentStageNumber, static_cast<uint32_t>(stage));
  }
  // Without input the princess marches to the goal and home; decide now and
  // then through the result and the post-stage words until the scene that
  // follows is asked for (the autosave step asks for it), then no more keys
  // until it has come and taken over, so no decide is left for it.
  void WinTheStageOnTo(int next, const std::function<bool()>& arrived) {
    ASSERT_TRUE(Wait([&] { return SubScene<CPrincessResult>() != nullptr; }, 12000))
        << "the stage is won; layer 2 was asked for " << testing::PrintToString(Asked(2));
    EXPECT_EQ(CPrincessZemra::GetCurrent()->result.goalReached, 1);
    const int before = AskedFor(2, next);
    ASSERT_TRUE(Press([&] { return AskedFor(2, next) > before; }, 3000, 20))
        << "layer 2 was asked for " << testing::PrintToString(Asked(2));
    ASSERT_TRUE(Wait(arrived, 1200)) << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  }
  // Stage 1's script holds her until the time is up: the game over's choice.
  void LoseToTheTime() {
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessGameOver::kSceneId; }, 4500))
        << "layer 2 was asked for " << testing::PrintToString(Asked(2));
    CPrincessGameOver* over = SubScene<CPrincessGameOver>();
    ASSERT_TRUE(Wait([&] { return over->DialogOpened() && Idle(); }, 300));
    Game().Frames(4);
  }
};

TEST_F(PrincessPlayThrough, ANewPrincessPlaysTheSampleCampaignToItsEndByKeysAlone) {
  // ---- The mode select, the name, the autosave and the opening: the first stage ----
  ComeToTheOpening();
  if (HasFatalFailure()) return;
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return Steering(); }, 900)) << "the first stage starts";
  ASSERT_EQ(CPrincessZemra::GetCurrent()->currentStageNumber, static_cast<uint32_t>(kFirstStage));

  // ---- Under way with the enemies in view: the HUD, then the pause menu opened and closed ----
  ASSERT_TRUE(Wait([&] { return EnemyInTheOpen(); }, 3000)) << "an enemy comes into view clear of the knights";
  Picture(kBattlePicture);
  ASSERT_TRUE(Wait([&] { return Steering(); }, 300));
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return PauseOpen() && Idle(); }, 60)) << "the pause key opens the menu";
  Game().Frames(10);
  const int32_t pausedAt = Battle()->playFrames;
  Picture(kPausePicture);
  EXPECT_EQ(Battle()->playFrames, pausedAt) << "the menu holds the stage clock";
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return !PauseOpen(); }, 60)) << "the pause key closes it";
  Game().Frames(10);
  EXPECT_GT(Battle()->playFrames, pausedAt) << "the stage goes on";

  // ---- Won: the result, the first gate's words and the autosave lead to the stage map ----
  WinTheStageOnTo(CPrincessStageSelect::kSceneId, [&] { return MapWaits(); });
  if (HasFatalFailure()) return;
  const std::optional<SaveData> stored0 = StoredSave();
  ASSERT_TRUE(stored0.has_value()) << "a whole, sealed block in the cloud file";
  const SaveData& afterFirst = *stored0;
  EXPECT_EQ(afterFirst.princessPlayed, 1);
  EXPECT_NE(afterFirst.princess.stateBits & PrincessSaveRecord::kStarted, 0u);
  EXPECT_TRUE(afterFirst.IsPrincessStageCleared(kFirstStage));
  EXPECT_NE(afterFirst.princess.bestTime[kFirstStage], PrincessSaveRecord::kNoBestTime);
  EXPECT_GT(afterFirst.princess.bestClass[kFirstStage], 0);

  // ---- A restart loads the save: the mode's menu goes straight to the map ----
  EndRun();
  ComeToTheMode({}, [&] { return MapWaits(); });
  if (HasFatalFailure()) return;
  EXPECT_EQ(std::memcmp(&Game().SaveBlock()->princess, &afterFirst.princess, sizeof afterFirst.princess), 0)
      << "the princess record as the autosave stored it";
  ASSERT_NE(Map(), nullptr);
  EXPECT_TRUE(Map()->Node(kFirstStage)->cleared);
  EXPECT_TRUE(Map()->Node(kLosingStage)->selectable);
  EXPECT_TRUE(Map()->Node(kLastStage)->selectable) << "the first stage opens the last";

  // ---- Stage 1: the time runs out; the game over's first answer tries it again ----
  PlayFromTheMap(kLosingStage);
  if (HasFatalFailure()) return;
  LoseToTheTime();
  if (HasFatalFailure()) return;
  Tap(compat::input::kVkUp);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return Steering(); }, 600)) << "the same stage again";
  EXPECT_EQ(CPrincessZemra::GetCurrent()->currentStageNumber, static_cast<uint32_t>(kLosingStage));

  // ---- ... and this time it is left: the pause menu's last entry and its yes ----
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return PauseOpen() && Idle(); }, 60));
  Tap(compat::input::kVkDown);
  Tap(compat::input::kVkDown);
  Tap(kDecide);
  Game().Frames(4);
  // The confirmation opens with no answer marked; up marks yes.
  Tap(compat::input::kVkUp);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return MapWaits(); }, 600))
      << "leaving leads to the map; layer 2 was asked for " << testing::PrintToString(Asked(2));
  EXPECT_FALSE(Game().SaveBlock()->IsPrincessStageCleared(kLosingStage));

  // ---- The last stage: won, its words, the ending and the total result ----
  const int32_t clears = Game().SaveBlock()->princessClearCnt;
  PlayFromTheMap(kLastStage);
  if (HasFatalFailure()) return;
  WinTheStageOnTo(CPrincessEnding::kSceneId, [&] { return SceneOn(2) == CPrincessTotalResult::kSceneId && Idle(); });
  if (HasFatalFailure()) return;
  EXPECT_EQ(AskedFor(2, CPrincessEnding::kSceneId), 1) << "the ending played";
  const CPrincessTotalResult* total = SubScene<CPrincessTotalResult>();
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->Totals().cleared, 2);
  EXPECT_EQ(Game().SaveBlock()->princessClearCnt, clears + 1);
  EXPECT_TRUE(Game().SaveBlock()->IsPrincessStageCleared(kLastStage));

  // ---- Decide: back to the mode select ----
  Game().Frames(30);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 900))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  EXPECT_EQ(AskedFor(2, CPrincessGameOver::kSceneId), 1) << "one loss";
  EXPECT_EQ(AskedFor(2, CPrincessPreEvent::kSceneId), 2) << "stage 1 and the last, each from the map";
  const std::optional<SaveData> stored = StoredSave();
  ASSERT_TRUE(stored.has_value()) << "a whole, sealed block in the cloud file";
  EXPECT_TRUE(stored->IsPrincessStageCleared(kLastStage)) << "the last stage's clear is saved";
}

}  // namespace
