// The knight's campaign on the sample data, played by keys alone: a new knight named, the first stage won, a night's tool made, a sage lost and the night and battle tried again, the pause menu and its retry, the result's trap point, a save a restart loads; and a knight one stage from the end who wins it, sees the campaign's total and returns to the mode select.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "compat/win32/Random.h"
#include "modes/knight/result/CKnightResult.h"
#include "modes/knight/select/CKnightStageSelect.h"
#include "runtime/save/SaveData.h"
#include "tests/game/KnightPlayer.h"
#include "tests/support/SampleData.h"
#include "tests/support/StoredPicture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/SaveBlockWriter.h"

namespace {

using compat::input::kVkDown;
using compat::input::kVkLeft;
using compat::input::kVkRight;
using compat::input::kVkUp;

constexpr const char* kCampaignNamingPicture = "tests/data/knight_naming.png";
constexpr const char* kCampaignGameOverPicture = "tests/data/knight_game_over.png";
constexpr const char* kCampaignResultPicture = "tests/data/knight_result.png";
constexpr const char* kCampaignTrapCustomPicture = "tests/data/knight_trap_custom.png";
constexpr const char* kCampaignWorldMapPicture = "tests/data/knight_world_map.png";
constexpr const char* kCampaignTotalPicture = "tests/data/knight_total_result.png";
constexpr const char* kCampaignFirstClearSave = "tests/data/knight_first_clear.sav";
constexpr const char* kCampaignLastSave = "tests/data/knight_campaign_end.sav";
// The save dialog the naming opens on layer 3, and the first guts of the sample's "GUTS_BALANCE".
constexpr int kSceneSaveDialog = 98;
constexpr int32_t kSampleFirstGuts = 10;

// Every other mode cleared once, the knight never played.
std::vector<uint8_t> NewKnightSave() {
  return hgtools::SealedSaveBlock([](SaveData& block) {
    hgtools::FillSampleSaveSettings(block);
    block.doriClearCnt = 1;
    block.satanClearCnt = 1;
    block.princessClearCnt = 1;
  });
}

SaveData SaveOf(const std::vector<uint8_t>& cloud) {
  SaveData saved;
  EXPECT_EQ(cloud.size(), sizeof saved);
  if (cloud.size() == sizeof saved) std::memcpy(static_cast<void*>(&saved), cloud.data(), sizeof saved);
  return saved;
}

class KnightCampaign : public KnightPlayer {
 protected:
  static constexpr int kGameOverDialogFrames = 200;

  CKnightStageSelect* WorldMap() const { return SubScene<CKnightStageSelect>(); }
  // The world map taking keys: no fade, the knight and the camera still.
  bool MapWaits() const {
    const CKnightStageSelect* map = WorldMap();
    return map != nullptr && map->GetState() == CKnightStageSelect::kMapInput && Idle() && map->Still();
  }

  // A letter and done on the keyboard, then yes: the name is saved and the first battle starts.
  void NameTheKnight() {
    ASSERT_EQ(SceneOn(2), kSceneNaming);
    Tap(kDecide);
    Tap(kPause);
    Tap(kVkRight);
    Tap(kDecide);
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CKnightBattle::kSceneId; }, 1500, 30))
        << "the name is saved and the first battle starts; layer 2 was asked for " << testing::PrintToString(Asked(2));
  }
  // Decide now and then through the trap-making night until the battle is on.
  void ThroughTheNight() {
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CKnightBattle::kSceneId; }, 3000, 20))
        << "the night leads to the battle; layer 2 was asked for " << testing::PrintToString(Asked(2));
    ASSERT_TRUE(Wait([&] { return Playing(); }, 900)) << "the battle's opening ends";
  }
  // Decide now and then through the result's windows (spending any points on
  // the first trap) until layer 2 runs the scene; the first time the points
  // are spent, the window is pictured.
  void ThroughTheResult(int next) {
    const int askedBefore = AskedFor(next);
    ASSERT_TRUE(Press(
        [&] {
          const CKnightResult* result = SubScene<CKnightResult>();
          if (result != nullptr && result->state == CKnightResult::kHandleTrap && !trapCustomSeen_) {
            trapCustomSeen_ = true;
            Game().Frames(20);
            Picture(kCampaignTrapCustomPicture);
          }
          return AskedFor(next) > askedBefore;
        },
        4000, 20))
        << "the result leads on to scene " << next << "; layer 2 was asked for " << testing::PrintToString(Asked(2));
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == next && Idle(); }, 600));
  }
  bool trapCustomSeen_ = false;
};

TEST_F(KnightCampaign, ANewKnightWinsLosesTheSageTriesAgainAndComesBackToTheWorldMapAfterARestart) {
  BeginKnightRun(NewKnightSave());
  if (HasFatalFailure()) return;
  compat::srand(1);

  // ---- A new knight is named: the first start's values, saved by the dialog on layer 3 ----
  ComeToTheMode();
  if (HasFatalFailure()) return;
  ASSERT_EQ(SceneOn(2), kSceneNaming) << "a new knight is named first";
  ASSERT_TRUE(Wait([&] { return Idle(); }, 120));
  Picture(kCampaignNamingPicture);
  NameTheKnight();
  if (HasFatalFailure()) return;
  const std::vector<int> overlay = Asked(3);
  EXPECT_NE(std::find(overlay.begin(), overlay.end(), kSceneSaveDialog), overlay.end()) << "the name is saved";
  {
    const SaveData saved = SaveOf(CloudSave());
    EXPECT_EQ(saved.knightPlayed, 1);
    EXPECT_STREQ(saved.knightName, "\x82\x60") << "a full-width A";
    EXPECT_EQ(saved.knight.guts, kSampleFirstGuts);
    EXPECT_EQ(saved.knight.trapLevels[0], 1);
    EXPECT_EQ(saved.knight.stages[0].state, KnightStageEntry::kOpen);
  }
  ASSERT_EQ(CKnightZemra::Running()->currentStage->stage, 0);

  // ---- Stage 0, the sage guarded to her spell: the result, the autosave, the world map ----
  ASSERT_TRUE(Wait([&] { return Playing(); }, 900));
  ASSERT_EQ(PlayBattle(Plan::kGuard), CKnightBattle::kResultScene) << "guarded, the sage finishes her chant";
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CKnightBattle::kResultScene && Idle(); }, 300));
  Game().Frames(30);
  Picture(kCampaignResultPicture);
  ThroughTheResult(CKnightBattle::kStageSelectScene);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Wait([&] { return MapWaits(); }, 600));
  Game().Frames(30);
  Picture(kCampaignWorldMapPicture);
  const std::vector<uint8_t> firstClear = CloudSave();
  {
    const SaveData saved = SaveOf(firstClear);
    EXPECT_EQ(saved.knight.stages[0].state, KnightStageEntry::kCleared);
    EXPECT_GT(saved.knight.stages[0].bestTimeMs, 0u);
    EXPECT_EQ(saved.knight.stages[0].bestRank, 4) << "well inside the first rank time";
    EXPECT_EQ(saved.knight.level, 1) << "five experience, one level";
    EXPECT_EQ(saved.knight.stages[1].state, KnightStageEntry::kOpen) << "the clear opens the next stage";
    EXPECT_EQ(saved.knight.stages[2].state, KnightStageEntry::kLocked);
  }
  hgtest::ExpectStoredBytes(firstClear, kCampaignFirstClearSave);

  // ---- Stage 1's night: one tool made, then sleep ----
  ASSERT_TRUE(Wait([&] { return MapWaits(); }, 600)) << "the world map takes keys";
  Tap(kVkRight);
  ASSERT_TRUE(Wait([&] { return MapWaits(); }, 120));
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneTrapMaking && Idle(); }, 600)) << "the night of stage 1";
  Game().Frames(10);
  Tap(kDecide);     // the scarecrow, the first tool
  Tap(kVkLeft);     // round to sleep
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CKnightBattle::kSceneId; }, 600)) << "sleep leads to the battle";
  EXPECT_EQ(CKnightZemra::Running()->toolCount, 1);
  EXPECT_EQ(CKnightZemra::Running()->currentStage->stage, 1);
  EXPECT_EQ(ModeScenes(), (std::vector<int>{CKnightZemra::kLoadingSceneId, kSceneNaming, CKnightBattle::kSceneId,
                                            CKnightBattle::kResultScene, kSceneAutoSave,
                                            CKnightBattle::kStageSelectScene, kSceneTrapMaking,
                                            CKnightBattle::kSceneId}));

  // ---- The knight runs off and the foes fell the sage: the game over offers the night again ----
  ASSERT_TRUE(Wait([&] { return Playing(); }, 900));
  EXPECT_EQ(PlayBattle(Plan::kLeave), CKnightBattle::kGameOverScene) << "left alone, the sage falls";
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CKnightBattle::kGameOverScene && Idle(); }, 600));
  Game().Frames(kGameOverDialogFrames);
  Picture(kCampaignGameOverPicture);
  Tap(kDecide);  // yes: another try
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneTrapMaking && Idle(); }, 600)) << "yes leads to the night";
  ThroughTheNight();
  if (HasFatalFailure()) return;

  // ---- The pause menu: opened and closed, then its retry starts the battle again through the relay ----
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return Battle()->state == CKnightBattle::kStatePause; }, 60));
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return Battle()->state == CKnightBattle::kStatePlay; }, 60)) << "the pause key closes it";
  Tap(kPause);
  ASSERT_TRUE(Wait([&] { return Battle()->state == CKnightBattle::kStatePause; }, 60));
  Game().Frames(10);
  Tap(kVkDown);
  Tap(kDecide);
  Game().Frames(10);
  Tap(kVkUp);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return AskedFor(kSceneRetry) == 1 && SceneOn(2) == CKnightBattle::kSceneId; }, 600))
      << "retry leads through the relay to the battle; layer 2 was asked for " << testing::PrintToString(Asked(2));
  ASSERT_TRUE(Wait([&] { return Playing(); }, 900));

  // ---- Guarded this time: the second level's technique point goes on a trap ----
  ASSERT_EQ(PlayBattle(Plan::kGuard), CKnightBattle::kResultScene);
  ThroughTheResult(CKnightBattle::kStageSelectScene);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(trapCustomSeen_) << "the technique point is spent in the trap customisation";
  const std::vector<int> expected = {CKnightZemra::kLoadingSceneId,
                                     kSceneNaming,
                                     CKnightBattle::kSceneId,
                                     CKnightBattle::kResultScene,
                                     kSceneAutoSave,
                                     CKnightBattle::kStageSelectScene,
                                     kSceneTrapMaking,
                                     CKnightBattle::kSceneId,
                                     CKnightBattle::kGameOverScene,
                                     kSceneTrapMaking,
                                     CKnightBattle::kSceneId,
                                     kSceneRetry,
                                     CKnightBattle::kSceneId,
                                     CKnightBattle::kResultScene,
                                     kSceneAutoSave,
                                     CKnightBattle::kStageSelectScene};
  EXPECT_EQ(ModeScenes(), expected);
  const SaveData before = SaveOf(CloudSave());
  EXPECT_EQ(before.knight.stages[1].state, KnightStageEntry::kCleared);
  EXPECT_EQ(before.knight.stages[2].state, KnightStageEntry::kOpen);
  EXPECT_EQ(before.knight.level, 2);
  EXPECT_EQ(before.knight.trapLevels[0], 2) << "the point went on the scarecrow";

  // ---- A restart loads the save: the mode opens on the world map ----
  EndRun();
  BeginKnightRun({});
  if (HasFatalFailure()) return;
  ComeToTheMode();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SceneOn(2), CKnightBattle::kStageSelectScene) << "a knight who has played starts on the world map";
  EXPECT_EQ(std::memcmp(&Game().SaveBlock()->knight, &before.knight, sizeof before.knight), 0);
  EXPECT_STREQ(Game().SaveBlock()->knightName, "\x82\x60");
}

TEST_F(KnightCampaign, TheLastStageWonLeadsToTheCampaignTotalAndBackToTheModeSelect) {
  BeginKnightRun(hgtest::SampleSave(hgtest::SampleSaveKind::KnightLastStage));
  if (HasFatalFailure()) return;
  compat::srand(1);
  ComeToTheMode();
  if (HasFatalFailure()) return;
  ASSERT_EQ(SceneOn(2), CKnightBattle::kStageSelectScene);

  // ---- Down through the continents to the last, then right to its last stage ----
  for (int continent = 1; continent < CKnightStageSelect::kContinents; ++continent) {
    ASSERT_TRUE(Wait([&] { return MapWaits(); }, 600));
    Tap(kVkDown);
    ASSERT_TRUE(Wait([&] { return WorldMap()->Continent() == continent; }, 120)) << "continent " << continent;
  }
  for (int stage = 1; stage < CKnightStageSelect::kStagesPerContinent; ++stage) {
    ASSERT_TRUE(Wait([&] { return MapWaits(); }, 600));
    Tap(kVkRight);
  }
  ASSERT_TRUE(Wait([&] { return MapWaits(); }, 600));
  EXPECT_EQ(WorldMap()->StageIndex(), CKnightStageSelect::kStagesPerContinent - 1);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneTrapMaking && Idle(); }, 600));
  ThroughTheNight();
  if (HasFatalFailure()) return;
  ASSERT_EQ(CKnightZemra::Running()->currentStage->stage, KnightSaveRecord::kStages - 1);

  // ---- Won: the result leads to the campaign's total, and that back to the mode select ----
  ASSERT_EQ(PlayBattle(Plan::kGuard), CKnightBattle::kResultScene);
  ThroughTheResult(kSceneTotalResult);
  if (HasFatalFailure()) return;
  Game().Frames(30);
  Picture(kCampaignTotalPicture);
  const size_t hostAsked = Asked(1).size();
  ASSERT_TRUE(Press([&] { return Asked(1).size() > hostAsked; }, 3000, 20)) << "the total result closes";
  EXPECT_EQ(Asked(1).back(), kSceneTitleHost);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 900)) << "back at the mode select";

  const SaveData& block = *Game().SaveBlock();
  EXPECT_EQ(block.knight.stages[KnightSaveRecord::kStages - 1].state, KnightStageEntry::kCleared);
  EXPECT_EQ(block.knightClearCnt, 1);
  // Ranks 4, 3, 2 over stages 0 to 28 and the last stage's own: never the lowest title.
  EXPECT_GE(block.knightRankTitle, 1);
  EXPECT_LE(block.knightRankTitle, 4);
  uint32_t times = 0;
  int32_t knockOuts = 0;
  for (const KnightStageEntry& entry : block.knight.stages) {
    times += entry.bestTimeMs;
    knockOuts += entry.knockOuts;
  }
  EXPECT_EQ(static_cast<uint16_t>(block.knightTimeSum), static_cast<uint16_t>(times));
  EXPECT_EQ(block.knightKnockOutSum, knockOuts);
  const std::vector<uint8_t> cloud = CloudSave();
  const SaveData stored = SaveOf(cloud);
  EXPECT_EQ(std::memcmp(&stored.knight, &block.knight, sizeof block.knight), 0) << "the autosave stored it";
  hgtest::ExpectStoredBytes(cloud, kCampaignLastSave);
}

}  // namespace
