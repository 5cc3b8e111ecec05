// A returning player's whole stage loop on the sample data: the town's shop and goddess, the clear tile, the staff roll, the result, the stats with their autosave and the caravan on to the next stage.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/FileRead.h"
#include "frontend/CStaffroll.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/result/CDoriStats.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/input/KeyTable.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/util/cMovableNode.h"
#include "steam/AutoSaveFile.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/DoriPlaceholderScenes.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneBindings.h"
#include "tests/support/SceneRecorder.h"
#include "tests/support/StoredPicture.h"
#include "world/chars/CCharDori.h"

namespace {

constexpr const char* kCloudFile = "QDVSAVEDATA";
constexpr int kTile = 64;
// The sample's prices: the herb, the goddess's first prayer and the gold a stage starts with.
constexpr int32_t kHerbPrice = 10;
constexpr int32_t kPrayerPrice = 50;
constexpr int32_t kStartGold = 100;

class HeroQuestStageLoop : public heroquestrun::HeroQuestRunTest {
 protected:
  ~HeroQuestStageLoop() override {
    recorder_.reset();
    game_.Shutdown();
  }

  bool RunPressing(const std::function<bool()>& done, int maxFrames, int period, const std::vector<int>& held = {}) {
    return HeroQuestRunTest::RunPressing(game_, done, maxFrames, period, held);
  }

  std::vector<int> Scenes(int layer) const { return ScenesAsked(*recorder_, layer); }
  int SceneOn(int layer) const {
    const CSeqSkeleton* scene = game_.State()->seqManager->SceneOf(layer);
    return scene != nullptr ? game_.Layers()[layer].currentSceneId : 0;
  }

  static CDoriZemra& Root() { return *FindRoot(); }
  static CCharDori& Hero() { return *Root().State().ownHero; }
  CDoriTown* Town() const { return dynamic_cast<CDoriTown*>(game_.State()->seqManager->SceneOf(2)); }

  // Presses a town entry's key once and lets the town answer.
  void UseEntry(int entry) {
    game_.PressKey(KeyTable()[CDoriTown::kEntryKeys[entry]].key);
    game_.Frames(2);
  }

  std::vector<uint8_t> CloudSave() const {
    std::vector<uint8_t> cloud(SaveData::kSize + 16);
    cloud.resize(static_cast<size_t>(compat::steam::SteamRemoteStorage()->FileRead(
        kCloudFile, cloud.data(), static_cast<int32_t>(cloud.size()))));
    return cloud;
  }

  compat::OverlappedMode previousReads_;
  hgtest::HeadlessGame game_{Options()};
  std::unique_ptr<hgtest::SceneRecorder> recorder_;
};

TEST_F(HeroQuestStageLoop, TownPrayerClearStaffRollResultAndCaravanLeadIntoTheNextStage) {
  // The real field; the world map is a stand-in.
  ASSERT_TRUE(StartQuest(game_, recorder_, {.realField = true}));

  // Six tiles right along the path, decide now and then for the opening talk.
  ASSERT_TRUE(RunPressing([&] { return Town() != nullptr; }, 3000, 30, {compat::input::kVkRight}))
      << "the field's town tile requests the town";
  ASSERT_TRUE(RunPressing([&] { return Town()->TownState() == CDoriTown::kMain && Town()->CurrentObject() == 0; }, 600,
                          0, {compat::input::kVkRight}))
      << "the hero walks in and on to the goddess's altar";
  game_.Frames(20);
  ASSERT_EQ(Town()->CurrentObject(), 0);
  EXPECT_EQ(Hero().GetGold(), kStartGold);
  EXPECT_TRUE(Hero().HasTrump());
  const int32_t remainBefore = Root().QuestTimer().GetRemain();
  ASSERT_LT(remainBefore, Root().QuestTimer().limit) << "the walk took time the goddess can give back";

  // The altar's second entry sells the herb, its first is the prayer.
  UseEntry(1);
  EXPECT_EQ(Hero().GetGold(), kStartGold - kHerbPrice);
  bool pocketed = false;
  for (int slot = 0; slot < CCharDori::kPocketSize; ++slot) {
    const DoriItemRow* item = Hero().GetHeldItem(slot);
    pocketed = pocketed || (item != nullptr && std::strcmp(item->name, "Herb") == 0);
  }
  EXPECT_TRUE(pocketed) << "the herb went into a pocket";

  UseEntry(0);
  EXPECT_EQ(Hero().GetGold(), kStartGold - kHerbPrice - kPrayerPrice) << "the prayer, not the trump";
  EXPECT_TRUE(Hero().HasTrump());
  EXPECT_EQ(Root().goddessGoldGiven, kPrayerPrice);
  ASSERT_TRUE(game_.RunUntil([&] { return Town()->TownState() == CDoriTown::kMain; }, 300));
  EXPECT_EQ(Root().QuestTimer().GetRemain(), Root().QuestTimer().limit) << "the time came back";

  // On to the inn, whose second entry leaves.
  ASSERT_TRUE(RunPressing([&] { return Town()->CurrentObject() == 1; }, 600, 0, {compat::input::kVkRight}));
  game_.Frames(20);
  ASSERT_EQ(Town()->View(1).kind, CDoriTown::kEntryLeave);
  UseEntry(1);
  ASSERT_TRUE(game_.RunUntil([&] { return Town() == nullptr && SceneOn(2) == kDoriFieldSceneId; }, 120));
  EXPECT_EQ(game_.Layers()[2].requestInt, CDoriTown::kFieldFromTown);

  // A rest of two seconds (so the clear time is a real one), then from the
  // town tile (10, 4) three right and five down to the clear tile (13, 9).
  // The hero's node stands on the tile it is stepping to, and the step
  // started with the key still down completes: keys go up one tile early.
  game_.Frames(120);
  ASSERT_TRUE(RunPressing([&] { return Hero().GetNode()->x >= 12.0f * kTile; }, 1200, 30, {compat::input::kVkRight}));
  ASSERT_TRUE(RunPressing([&] { return Hero().GetNode()->y >= 8.0f * kTile; }, 1200, 30, {compat::input::kVkDown}));
  ASSERT_TRUE(RunPressing([&] { return Root().questCleared != 0; }, 600, 30))
      << "the clear tile's label ends the quest";

  const float playedMs = Root().QuestTimer().total;
  ASSERT_GE(playedMs, CDoriResult::kShortestClearMs) << "a clear this fast would count as a slow one";

  // Decide held speeds the staff roll; then decide goes on, to the result.
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kStaffRollSceneId; }, 600, 0));
  const auto roll = [&] { return dynamic_cast<CStaffroll*>(game_.State()->seqManager->SceneOf(2)); };
  ASSERT_TRUE(RunPressing([&] { return roll()->RollStep() != CStaffroll::kStepRolling; }, 600, 0, {kDecide}))
      << "decide held rolls the whole roll within ten seconds";
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kResultSceneId; }, 600, 20));
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) != CDoriZemra::kResultSceneId && SceneOn(2) != 0; }, 3000, 20))
      << "decide on the result moves on";

  // The stats save by themselves, then the caravan: decide (its leave entry's
  // key too) every other frame on the way along its street until it takes the hero on.
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kCaravanSceneId; }, 3000, 0));
  EXPECT_EQ(game_.Layers()[2].requestInt, CDoriStats::kCaravanFirstClear);
  ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == kDoriFieldSceneId; }, 3000, 2, {compat::input::kVkRight}))
      << "the caravan's leave entry leads to the next stage's field";
  game_.Frames(2);

  const std::vector<int> expected = {CDoriZemra::kLoadSceneId,
                                     CDoriZemra::kWorldMapSceneId,
                                     kDoriFieldSceneId,
                                     CDoriZemra::kTownSceneId,
                                     kDoriFieldSceneId,
                                     CDoriZemra::kStaffRollSceneId,
                                     CDoriZemra::kResultSceneId,
                                     CDoriStats::kSceneId,
                                     CDoriZemra::kCaravanSceneId,
                                     kDoriFieldSceneId};
  EXPECT_EQ(Scenes(2), expected);
  EXPECT_EQ(game_.Layers()[2].requestInt, 1) << "a stage's first entry";
  EXPECT_EQ(Root().CurrentStage(), 1);
  EXPECT_EQ(Hero().GetNode()->x, 5.0f * kTile) << "on stage 1's start tile (5, 4)";
  EXPECT_EQ(Hero().GetNode()->y, 4.0f * kTile);
  EXPECT_EQ(Hero().GetGold(), kStartGold) << "the next stage starts from a stage's gold";
  EXPECT_EQ(Hero().GetHeldItem(0), nullptr) << "and with empty pockets";
  EXPECT_EQ(Scenes(3), std::vector<int>{AutoSaveFile::kSceneId}) << "the stats' autosave, the only overlay";

  // What the autosave stored: stage 0 cleared with its best time, stage 1 opened.
  const std::vector<uint8_t> cloud = CloudSave();
  ASSERT_EQ(cloud.size(), SaveData::kSize);
  SaveData stored;
  std::memcpy(&stored, cloud.data(), sizeof stored);
  EXPECT_NE(stored.stages[0].normalClear, 0);
  EXPECT_EQ(stored.bestRecords[0][0].bestTime, static_cast<int32_t>(playedMs) / 10);
  EXPECT_NE(stored.stages[1].equipmentMarker, 0);
  EXPECT_EQ(stored.resultGoldAdded, kStartGold - kHerbPrice) << "the gold held and the gold the goddess took";
  hgtest::ExpectStoredBytes(cloud, "tests/data/hero_stage_loop_save.bin");
}

}  // namespace
