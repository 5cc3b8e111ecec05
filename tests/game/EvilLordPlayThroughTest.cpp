// A new player's evil-lord campaign on the sample data, played by keys alone from the mode select to the total result: naming, every stage from the world map, a loss and its retry, the pause menu, and a save that a restart loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/Random.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/root/SatanRecords.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/util/cMovableNode.h"
#include "steam/FileMenuBase.h"
#include "tests/game/PlayThroughRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneRecorder.h"
#include "tests/support/ScreenTexts.h"
#include "world/action/CToviActionEngine.h"

namespace {

using compat::input::kVkDown;
using compat::input::kVkLeft;
using compat::input::kVkRight;
using compat::input::kVkUp;


// The evil lord's runs: the classic look, where the mode select starts the
// mode's own root; the texts are scanned every fourth frame, as a text stays
// up far longer.
class EvilLordPlayThrough : public heroquestrun::PlayThroughRun {
 protected:
  void BeginRun(std::vector<uint8_t> cloudSave = {}) {
    hgtest::HeadlessOptions options;
    options.cloudSave = std::move(cloudSave);
    options.stats["GameTaste"] = 1;
    PlayThroughRun::BeginRun(std::move(options), 4);
  }
};

// Where the pictures of the campaign are kept.
constexpr const char* kNamingPicture = "tests/data/evil_lord_naming.png";
constexpr const char* kBattlePicture = "tests/data/evil_lord_battle.png";
constexpr const char* kPausePicture = "tests/data/evil_lord_pause_menu.png";
constexpr const char* kGameOverPicture = "tests/data/evil_lord_game_over.png";
constexpr const char* kResultPicture = "tests/data/evil_lord_result.png";
constexpr const char* kWorldMapPicture = "tests/data/evil_lord_world_map.png";
constexpr const char* kTotalPicture = "tests/data/evil_lord_total_result.png";

// The key of a logical key in the default layout.
int KeyOf(int logical) { return KeyTable()[static_cast<size_t>(logical)].key; }

// The evil lord at the keys: through the front end into the mode, across the
// world map, through battles and results. Each move only presses keys and
// waits; it reads the screens to know where it is and where to walk.
class EvilLordPlayer : public EvilLordPlayThrough {
 protected:
  static constexpr int kPause = compat::input::kVkReturn;
  static constexpr int kTile = 32;

  bool Idle() const { return !CPostSeq::FadeRunning(); }

  // From start-up, decide now and then through the title, its save dialog and
  // the start menu to the mode select; down to the evil lord's row, decide,
  // and the normal difficulty. Ends on the mode's first screen, taking keys.
  void ComeToTheMode() {
    ASSERT_TRUE(Press([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 4000, 20)) << "to the mode select";
    Game().Frames(20);
    Tap(kVkDown);
    Tap(kDecide);
    Game().Frames(20);
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return (SceneOn(2) == kSceneNaming || SceneOn(2) == kSceneWorldMap) && Idle(); }, 1500))
        << "the mode select starts the evil lord's mode";
    EXPECT_EQ(SceneOn(1), CSatanZemra::kSceneId);
    Game().Frames(5);
  }

  // The name the keyboard offers, confirmed.
  void NameTheLord() {
    ASSERT_EQ(SceneOn(2), kSceneNaming);
    Tap(kPause);  // done
    Tap(kVkRight);
    Tap(kDecide);  // yes
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CSatanBattle::kSceneId; }, 1500, 30))
        << "the name is saved and the first battle starts";
  }

  // On the world map: to the stage's point, then decide on it and on the stage check.
  void StartStage(int32_t stage, int direction) {
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneWorldMap && Idle(); }, 900)) << "the world map comes up";
    Game().Frames(10);
    if (direction != 0) Tap(direction);
    Game().Frames(20);
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CSatanBattle::kSceneId; }, 900, 30)) << "stage " << stage;
    ASSERT_NE(CSatanZemra::Running()->currentStage, nullptr);
    EXPECT_EQ(CSatanZemra::Running()->currentStage->stage, stage);
  }

  CSatanBattle* Battle() const { return SubScene<CSatanBattle>(); }
  bool Playing() const {
    const CSatanBattle* battle = Battle();
    return battle != nullptr && battle->state == kPlayState && !battle->IsEventRunning() && Idle();
  }
  void ReleaseAll() {
    for (int key : {int(kVkUp), int(kVkDown), int(kVkLeft), int(kVkRight), kDecide, KeyOf(7)}) {
      Game().Input().SetKey(key, false);
    }
  }

  // The nearest minister still standing, or null.
  static ActionActor* Minister(CSatanBattle& battle) {
    if (battle.engine == nullptr || battle.summon.commander == nullptr) return nullptr;
    const cMovableNode& lord = *battle.summon.commander->positionNode;
    ActionActor* nearest = nullptr;
    float best = 0.0f;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      ActionActor& actor = battle.engine->Actor(i);
      if (actor.active == 0 || actor.unit == nullptr || actor.hp <= 0) continue;
      if ((actor.unit->kind & satankind::kMinister) == 0) continue;
      const float dx = actor.positionNode->x - lord.x;
      const float dy = actor.positionNode->y - lord.y;
      if (nearest == nullptr || dx * dx + dy * dy < best) {
        nearest = &actor;
        best = dx * dx + dy * dy;
      }
    }
    return nearest;
  }

  // Plays the battle until it asks for another scene: walks toward the nearest
  // minister (past a wall column first along its own row), summons and orders
  // the assault now and then; with standStill it only waits. Returns the scene
  // asked for.
  int PlayBattle(bool standStill, const std::function<void(int frame)>& along = {}) {
    CSatanBattle* battle = Battle();
    EXPECT_NE(battle, nullptr);
    if (battle == nullptr) return 0;
    const size_t asked = Asked(2).size();
    int frame = 0;
    Wait(
        [&] {
          if (Asked(2).size() > asked) return true;
          ReleaseAll();
          if (along) along(frame);
          ++frame;
          if (standStill || !Playing()) return false;
          const ActionActor* target = Minister(*battle);
          const ActionActor* lord = battle->summon.commander;
          if (target == nullptr || lord == nullptr) return false;
          float goalX = target->positionNode->x;
          float goalY = target->positionNode->y;
          // The castle's inner walls stand in column 10: cross it on the commander's own row.
          const float wallX = 10.0f * kTile;
          if (lord->positionNode->x < wallX + kTile + 8 && goalX > wallX) goalY = lord->positionNode->y;
          const float dx = goalX - lord->positionNode->x;
          const float dy = goalY - lord->positionNode->y;
          if (dx > 4) Game().Input().SetKey(kVkRight, true);
          if (dx < -4) Game().Input().SetKey(kVkLeft, true);
          if (dy > 4) Game().Input().SetKey(kVkDown, true);
          if (dy < -4) Game().Input().SetKey(kVkUp, true);
          Game().Input().SetKey(KeyOf(7), frame % 40 == 0);
          Game().Input().SetKey(kDecide, frame % 40 == 20);
          return false;
        },
        2400);
    ReleaseAll();
    return Asked(2).size() > asked ? Asked(2)[asked] : 0;
  }

  // Decide now and then through the result until the world map (or the total result) comes.
  int ThroughResult() {
    EXPECT_TRUE(Press([&] { return SceneOn(2) == kSceneWorldMap || SceneOn(2) == kSceneTotalResult; }, 3000, 20))
        << "the result closes";
    return SceneOn(2);
  }

  static constexpr int kSceneModeSelect = 8;
  static constexpr int kSceneNaming = 47;
  static constexpr int kSceneResult = 52;
  static constexpr int kSceneGameOver = 53;
  static constexpr int kSceneRetry = 54;
  static constexpr int kSceneWorldMap = 55;
  static constexpr int kSceneTotalResult = 56;
  static constexpr int kSceneAutoSave = 107;
  static constexpr int kPlayState = 2;
  static constexpr int kPauseMenuState = 5;
  static constexpr int kSceneTitleControl = 10;
};

TEST_F(EvilLordPlayer, AReturningLordClearsTheFirstStageFromTheWorldMap) {
  BeginRun(hgtest::SampleSave(hgtest::SampleSaveKind::EvilLordPlayed));
  if (HasFatalFailure()) return;
  compat::srand(1);
  ComeToTheMode();
  if (HasFatalFailure()) return;
  ASSERT_EQ(SceneOn(2), kSceneWorldMap) << "a lord who has played starts on the world map";
  StartStage(0, 0);
  if (HasFatalFailure()) return;
  // The pause menu's retry: down to it, decide, yes; the relay starts the battle again.
  ASSERT_TRUE(Wait([&] { return Playing(); }, 600));
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return Battle()->state == kPauseMenuState; }, 60));
  Game().Frames(10);
  Tap(kVkDown);
  Tap(kDecide);
  Game().Frames(10);
  Tap(kVkUp);
  Tap(kDecide);
  ASSERT_TRUE(Wait(
      [&] {
        const std::vector<int> asked = Asked(2);
        return SceneOn(2) == CSatanBattle::kSceneId && asked.back() == 51 &&
               std::count(asked.begin(), asked.end(), kSceneRetry) == 1;
      },
      600))
      << "retry leads through the relay to the battle again";
  ASSERT_TRUE(Wait([&] { return Playing(); }, 600));
  EXPECT_EQ(PlayBattle(false), kSceneResult) << "walking into the minister wins";
  const SatanBattleResult result = CSatanZemra::Running()->battleResult;
  EXPECT_EQ(result.valid, 1);
  EXPECT_EQ(ThroughResult(), kSceneWorldMap);

  EXPECT_EQ(SceneOn(1), CSatanZemra::kSceneId);
  std::vector<int> scenes = Asked(2);
  scenes.erase(scenes.begin(), std::find(scenes.begin(), scenes.end(), 82));
  EXPECT_EQ(scenes, (std::vector<int>{82, kSceneWorldMap, 51, kSceneRetry, 51, kSceneResult, kSceneAutoSave,
                                      kSceneWorldMap}));

  // The autosave stored what the result booked.
  const std::vector<uint8_t> cloud = CloudSave();
  SaveData saved;
  ASSERT_EQ(cloud.size(), sizeof saved);
  std::memcpy(static_cast<void*>(&saved), cloud.data(), sizeof saved);
  EXPECT_EQ(saved.satan.stages[0].state, SatanStageProgress::kCleared);
  EXPECT_EQ(saved.satan.stages[0].bestTimeMs, result.clearTimeMs);
  EXPECT_EQ(saved.satan.stages[0].bestRank, result.rank);
  EXPECT_GE(result.rank, 1);
  EXPECT_EQ(saved.satan.stages[1].state, SatanStageProgress::kOpen);
  EXPECT_EQ(saved.satan.experience, result.experienceAfter);
  EXPECT_EQ(std::memcmp(&saved.satan, &Game().SaveBlock()->satan, sizeof saved.satan), 0);
}

TEST_F(EvilLordPlayer, ANewLordPlaysTheSampleCampaignToTheTotalResultByKeysAlone) {
  BeginRun();
  if (HasFatalFailure()) return;
  compat::srand(1);

  // ---- A new player: the mode select starts the mode, the lord is named ----
  ComeToTheMode();
  if (HasFatalFailure()) return;
  ASSERT_EQ(SceneOn(2), kSceneNaming) << "a new evil lord is named first";
  Picture(kNamingPicture);
  NameTheLord();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Game().SaveBlock()->satanPlayed, 1);
  ASSERT_EQ(CSatanZemra::Running()->currentStage->stage, 0);

  // ---- Stage 0 lost: the countdown runs out, the game over offers the battle again ----
  EXPECT_EQ(PlayBattle(true), kSceneGameOver) << "standing still until the time is up loses";
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneGameOver && Idle(); }, 300));
  Game().Frames(200);  // the dialog comes up by itself
  Picture(kGameOverPicture);
  ASSERT_TRUE(Press([&] { return SceneOn(2) == CSatanBattle::kSceneId; }, 900, 20)) << "yes: the battle again";

  // ---- Stage 0 again: the pause menu opened and closed, then the minister caught ----
  ASSERT_TRUE(Wait([&] { return Playing(); }, 600));
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return Battle()->state == kPauseMenuState; }, 60)) << "the pause key opens the menu";
  Game().Frames(10);
  Picture(kPausePicture);
  Tap(kCancel);
  ASSERT_TRUE(Wait([&] { return Battle()->state == kPlayState; }, 60)) << "back closes it";
  EXPECT_EQ(PlayBattle(false), kSceneResult);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneResult && Idle(); }, 300));
  Game().Frames(30);
  Picture(kResultPicture);
  EXPECT_EQ(ThroughResult(), kSceneWorldMap);
  ASSERT_TRUE(Wait([&] { return Idle(); }, 300));
  Game().Frames(10);
  Picture(kWorldMapPicture);
  const SatanSaveRecord& progress = Game().SaveBlock()->satan;
  EXPECT_EQ(progress.stages[0].state, SatanStageProgress::kCleared);
  EXPECT_GT(progress.stages[0].bestTimeMs, 0u);
  EXPECT_GE(progress.stages[0].bestRank, 1);
  EXPECT_EQ(progress.stages[1].state, SatanStageProgress::kOpen) << "the clear opens the next stage";

  // ---- Stages 1 to 3 from the world map ----
  const int ways[] = {kVkRight, kVkRight, kVkUp};
  for (int32_t stage = 1; stage <= 3; ++stage) {
    StartStage(stage, ways[stage - 1]);
    if (HasFatalFailure()) return;
    // Stage 1's picture: the lord among its summons, the enemies and the HUD, its first summons made.
    const auto picture = [&](int frame) {
      if (stage == 1 && frame == 100) Picture(kBattlePicture);
    };
    ASSERT_EQ(PlayBattle(false, picture), kSceneResult) << "stage " << stage << " is won";
    if (stage < 3) {
      ASSERT_EQ(ThroughResult(), kSceneWorldMap);
      EXPECT_EQ(Game().SaveBlock()->satan.stages[stage + 1].state, SatanStageProgress::kOpen);
    }
  }
  // ---- The last stage leads to the total result and back to the mode select ----
  ASSERT_EQ(ThroughResult(), kSceneTotalResult);
  ASSERT_TRUE(Wait([&] { return Idle(); }, 300));
  Game().Frames(30);
  Picture(kTotalPicture);
  const size_t titleAsked = Asked(1).size();
  ASSERT_TRUE(Press([&] { return Asked(1).size() > titleAsked; }, 3000, 20)) << "the total result closes";
  EXPECT_EQ(Asked(1).back(), kSceneTitleControl);
  for (int32_t stage = 0; stage <= 3; ++stage) {
    EXPECT_EQ(Game().SaveBlock()->satan.stages[stage].state, SatanStageProgress::kCleared) << "stage " << stage;
  }
  EXPECT_EQ(Game().SaveBlock()->satanClearCnt, 1);
  const std::vector<int> expected = {82, kSceneNaming, 51, kSceneGameOver, 51, kSceneResult, kSceneAutoSave,
                                     kSceneWorldMap};
  std::vector<int> first = Asked(2);
  first.erase(first.begin(), std::find(first.begin(), first.end(), 82));
  first.resize(std::min(first.size(), expected.size()));
  EXPECT_EQ(first, expected) << "the mode's first scenes";

  // ---- A restart loads the save: the mode opens on the world map, every stage cleared ----
  EndRun();
  BeginRun();
  if (HasFatalFailure()) return;
  ComeToTheMode();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SceneOn(2), kSceneWorldMap) << "a played evil lord starts on the world map";
  EXPECT_EQ(Game().SaveBlock()->satanPlayed, 1);
  for (int32_t stage = 0; stage <= 3; ++stage) {
    EXPECT_EQ(Game().SaveBlock()->satan.stages[stage].state, SatanStageProgress::kCleared) << "stage " << stage;
  }
}

}  // namespace
