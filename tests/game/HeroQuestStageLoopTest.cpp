// A returning player's whole quest on the sample data: the world map and its ready panel, a battle off the path, the town's shop and goddess, the clear tile, the staff roll, the result, the stats with their autosave and the caravan on to the next stage; then a run from the world map that runs out of time and is retried.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/input/VirtualKeys.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/FileRead.h"
#include "compat/win32/Random.h"
#include "frontend/CStaffroll.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/gameover/CDoriGameOver.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/menu/ReadyStage.h"
#include "modes/dori/menu/SelectYesNoMenu.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/result/CDoriStats.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/input/KeyTable.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/util/cMovableNode.h"
#include "steam/AutoSaveFile.h"
#include "steam/FileMenuBase.h"
#include "tests/game/HeroQuestPlayer.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneBindings.h"
#include "tests/support/SceneRecorder.h"
#include "tests/support/StoredPicture.h"
#include "world/chars/CCharDori.h"

namespace {

constexpr const char* kSaveGolden = "tests/data/hero_stage_loop_save.bin";
constexpr const char* kMapGolden = "tests/data/hero_quest_world_map.png";
// The sample's prices: the herb, the goddess's first prayer and the gold a stage starts with.
constexpr int32_t kHerbPrice = 10;
constexpr int32_t kPrayerPrice = 50;
constexpr int32_t kStartGold = 100;

// Drawn with OpenGL for the one world-map frame the run looks at; every
// other frame skips its pixels, which are most of a drawn frame's time.
hgtest::HeadlessOptions RunOptions() {
  hgtest::HeadlessOptions options;
  options.cloudSave = hgtest::SampleSave(hgtest::SampleSaveKind::Returning);
  options.renderer = compat::d3d9::RendererKind::OpenGL;
  options.skipPixels = true;
  return options;
}

class HeroQuestStageLoop : public heroquestrun::HeroQuestPlayer {
 protected:
  HeroQuestStageLoop() : HeroQuestPlayer(RunOptions()) {}

  std::vector<int> Scenes(int layer) const { return ScenesAsked(*recorder_, layer); }

  std::vector<uint8_t> CloudSave() const {
    std::vector<uint8_t> cloud(SaveData::kSize + 16);
    cloud.resize(static_cast<size_t>(compat::steam::SteamRemoteStorage()->FileRead(
        FileMenuBase::kCloudFileName, cloud.data(), static_cast<int32_t>(cloud.size()))));
    return cloud;
  }
};

TEST_F(HeroQuestStageLoop, TheWholeQuestClearsStageZeroThroughTheTownThenARunFromTheMapTimesOutAndIsRetried) {
  ASSERT_TRUE(StartQuest(game_, recorder_, {.realField = true}));
  // The battle's monsters roll their moves.
  compat::srand(1);

  // ---- Stage 0, started on the world map ----
  StartStageFromMap(0);
  if (HasFatalFailure()) return;

  // Down off the path below the start tile (4, 4), decide now and then for
  // the opening talk: the third step off the path meets the encounter.
  ASSERT_TRUE(RunPressing([&] { return SubScene<CDoriBattle>() != nullptr; }, 3000, 30, {compat::input::kVkDown}))
      << "steps off the path count towards a battle";
  EXPECT_EQ(Root().State().fieldY, 7.0f * kTile);
  // The hero walks on into the monsters until the battle is won.
  int battleResult = CDoriBattle::kUndecided;
  ASSERT_TRUE(game_.RunUntil(
      [&] {
        if (const CDoriBattle* battle = SubScene<CDoriBattle>()) battleResult = battle->Result();
        return SceneOn(2) == kDoriFieldSceneId;
      },
      3000));
  EXPECT_EQ(battleResult, CDoriBattle::kWon);
  EXPECT_EQ(game_.Layers()[2].requestInt, CDoriField::kBattleWon);

  // Back up to the path (two counted steps, one short of the next battle),
  // then right along it to the town tile (10, 4).
  Walk(compat::input::kVkUp, [&] { return Hero().GetNode()->y <= 5.0f * kTile; });
  ASSERT_EQ(Hero().GetNode()->y, 4.0f * kTile);
  ASSERT_TRUE(RunPressing([&] { return Town() != nullptr; }, 3000, 30, {compat::input::kVkRight}))
      << "the field's town tile requests the town";
  EXPECT_EQ(Scenes(2).size(), 6u) << "no second battle on the way";

  // ---- The town: the herb and the goddess's prayer ----
  ASSERT_TRUE(RunPressing([&] { return Town()->TownState() == CDoriTown::kMain && Town()->CurrentObject() == 0; }, 600,
                          0, {compat::input::kVkRight}))
      << "the hero walks in and on to the goddess's altar";
  game_.Frames(20);
  ASSERT_EQ(Town()->CurrentObject(), 0);
  const int32_t goldBefore = Hero().GetGold();
  EXPECT_GE(goldBefore, kStartGold) << "the stage's gold and the battle's";
  EXPECT_TRUE(Hero().HasTrump());
  const int32_t remainBefore = Root().QuestTimer().GetRemain();
  ASSERT_LT(remainBefore, Root().QuestTimer().limit) << "the walk took time the goddess can give back";

  // The altar's second entry sells the herb, its first is the prayer.
  UseEntry(1);
  EXPECT_EQ(Hero().GetGold(), goldBefore - kHerbPrice);
  bool pocketed = false;
  for (int slot = 0; slot < CCharDori::kPocketSize; ++slot) {
    const DoriItemRow* item = Hero().GetHeldItem(slot);
    pocketed = pocketed || (item != nullptr && std::strcmp(item->name, "Herb") == 0);
  }
  EXPECT_TRUE(pocketed) << "the herb went into a pocket";

  UseEntry(0);
  EXPECT_EQ(Hero().GetGold(), goldBefore - kHerbPrice - kPrayerPrice) << "the prayer, not the trump";
  EXPECT_TRUE(Hero().HasTrump());
  EXPECT_EQ(Root().goddessGoldGiven, kPrayerPrice);
  ASSERT_TRUE(game_.RunUntil([&] { return Town()->TownState() == CDoriTown::kMain; }, 300));
  EXPECT_EQ(Root().QuestTimer().GetRemain(), Root().QuestTimer().limit) << "the time came back";
  const int32_t goldHeld = Hero().GetGold();

  // On to the inn, whose second entry leaves.
  ASSERT_TRUE(RunPressing([&] { return Town()->CurrentObject() == 1; }, 600, 0, {compat::input::kVkRight}));
  game_.Frames(20);
  ASSERT_EQ(Town()->View(1).kind, CDoriTown::kEntryLeave);
  UseEntry(1);
  ASSERT_TRUE(game_.RunUntil([&] { return Town() == nullptr && SceneOn(2) == kDoriFieldSceneId; }, 120));
  EXPECT_EQ(game_.Layers()[2].requestInt, CDoriTown::kFieldFromTown);

  // ---- The clear ----
  // A rest of two seconds (so the clear time is a real one), then from the
  // town tile (10, 4) three right and five down to the clear tile (13, 9).
  game_.Frames(120);
  Walk(compat::input::kVkRight, [&] { return Hero().GetNode()->x >= 12.0f * kTile; });
  ASSERT_TRUE(RunPressing([&] { return Hero().GetNode()->y >= 8.0f * kTile; }, 1200, 30, {compat::input::kVkDown}));
  ASSERT_TRUE(RunPressing([&] { return Root().questCleared != 0; }, 600, 30))
      << "the clear tile's label ends the quest";

  const float playedMs = Root().QuestTimer().total;
  ASSERT_GE(playedMs, CDoriResult::kShortestClearMs) << "a clear this fast would count as a slow one";

  // Decide held speeds the staff roll; then decide goes on, to the result.
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kStaffRollSceneId; }, 600, 0));
  ASSERT_TRUE(RunPressing([&] { return SubScene<CStaffroll>()->RollStep() != CStaffroll::kStepRolling; }, 600, 0,
                          {kDecide}))
      << "decide held rolls the whole roll within ten seconds";
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kResultSceneId; }, 600, 20));
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) != CDoriZemra::kResultSceneId && SceneOn(2) != 0; }, 3000, 20))
      << "decide on the result moves on";

  // The stats save by themselves, then the caravan: decide (its leave entry's
  // key too) every other frame on the way along its street until it takes the hero on.
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kCaravanSceneId; }, 3000, 0));
  EXPECT_EQ(game_.Layers()[2].requestInt, CDoriStats::kCaravanFirstClear);
  EXPECT_EQ(Scenes(3), std::vector<int>{AutoSaveFile::kSceneId}) << "the stats' autosave, the only overlay";
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == kDoriFieldSceneId; }, 3000, 2, {compat::input::kVkRight}))
      << "the caravan's leave entry leads to the next stage's field";
  game_.Frames(2);

  EXPECT_EQ(game_.Layers()[2].requestInt, 1) << "a stage's first entry";
  EXPECT_EQ(Root().CurrentStage(), 1);
  EXPECT_EQ(Hero().GetNode()->x, 5.0f * kTile) << "on stage 1's start tile (5, 4)";
  EXPECT_EQ(Hero().GetNode()->y, 4.0f * kTile);
  EXPECT_EQ(Hero().GetGold(), kStartGold) << "the next stage starts from a stage's gold";
  EXPECT_EQ(Hero().GetHeldItem(0), nullptr) << "and with empty pockets";

  // What the autosave stored: stage 0 cleared with its best time, stage 1 opened.
  const std::vector<uint8_t> autosaved = CloudSave();
  ASSERT_EQ(autosaved.size(), SaveData::kSize);
  SaveData stored;
  std::memcpy(&stored, autosaved.data(), sizeof stored);
  EXPECT_NE(stored.stages[0].normalClear, 0);
  EXPECT_EQ(stored.bestRecords[0][0].bestTime, static_cast<int32_t>(playedMs) / 10);
  EXPECT_NE(stored.stages[1].equipmentMarker, 0);
  EXPECT_EQ(stored.resultGoldAdded, goldHeld + kPrayerPrice) << "the gold held and the gold the goddess took";

  // ---- A second run: the pause menu's way back to the world map ----
  ASSERT_TRUE(RunPressing([&] { return Playing(); }, 3000, 30)) << "stage 1's opening talk goes on with decide";
  AnswerPauseQuestionYes(GamePauseMenu::kWorldMap);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(game_.RunUntil([&] { return Map() != nullptr; }, 120)) << "yes leaves the stage for the world map";
  EXPECT_EQ(Root().pauseMenu, nullptr);

  // The map once its box has changed sides, drawn: the hero on stage 0 (the
  // caravan moves no map cursor), the way on to stage 1 open.
  ASSERT_TRUE(game_.RunUntil([&] { return MapTakesKeys() && Map()->Info()->AtRest() && Map()->Info()->rightSide; },
                             600));
  EXPECT_EQ(Map()->Cursor(), 0);
  game_.SkipPixels(false);
  game_.Frames(2);
  compat::image::Image picture;
  ASSERT_TRUE(game_.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  hgtest::ExpectNearStoredPicture(picture, kMapGolden, 20000);
  game_.SkipPixels(true);
  ASSERT_EQ(Map()->MoveTarget(1), 1) << "the route right is open now";
  Tap(compat::input::kVkRight);
  ASSERT_TRUE(game_.RunUntil([&] { return MapTakesKeys(); }, 60)) << "the hop ends";
  EXPECT_EQ(Map()->Cursor(), 1);
  EXPECT_EQ(game_.SaveBlock()->worldMapCursor, 1);

  // ---- Stage 1 again, idled until its time is up, then retried ----
  StartStageFromMap(1);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunPressing([&] { return Root().State().questState >= CDoriZemra::kQuestTimeUp; }, 4000, 30))
      << "the stage's time runs out while the hero stands";
  EXPECT_EQ(Root().QuestTimer().GetRemain(), 0);
  const auto gameOver = [&] { return SubScene<CDoriGameOver>(); };
  ASSERT_TRUE(game_.RunUntil([&] { return gameOver() != nullptr && gameOver()->CurrentStep() == CDoriGameOver::kMenu; },
                             600));
  EXPECT_EQ(gameOver()->Cursor(), 0) << "on retry";
  const size_t before = Scenes(2).size();
  Tap(kDecide);
  ASSERT_TRUE(game_.RunUntil([&] { return Scenes(2).size() > before && SceneOn(2) == kDoriFieldSceneId; }, 300));
  game_.Frames(2);
  EXPECT_EQ(game_.Layers()[2].requestInt, CDoriGameOver::kFieldRetry);
  EXPECT_EQ(Root().CurrentStage(), 1);
  EXPECT_EQ(Root().State().questState, CDoriZemra::kQuestPlaying);
  EXPECT_GT(Root().QuestTimer().GetRemain(), 0) << "on a full timer";

  const std::vector<int> expected = {
      CDoriZemra::kLoadSceneId,  CDoriZemra::kWorldMapSceneId, kDoriFieldSceneId,    kDoriBattleSceneId,
      kDoriFieldSceneId,         CDoriZemra::kTownSceneId,     kDoriFieldSceneId,    CDoriZemra::kStaffRollSceneId,
      CDoriZemra::kResultSceneId, CDoriStats::kSceneId,        CDoriZemra::kCaravanSceneId, kDoriFieldSceneId,
      CDoriZemra::kWorldMapSceneId, kDoriFieldSceneId,         CDoriZemra::kGameOverSceneId, kDoriFieldSceneId};
  EXPECT_EQ(Scenes(2), expected);
  EXPECT_EQ(Scenes(3), std::vector<int>{AutoSaveFile::kSceneId});
  hgtest::ExpectStoredBytes(CloudSave(), kSaveGolden);
}

}  // namespace
