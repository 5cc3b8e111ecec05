// A new player's hero quest on the sample data, played by keys alone from the title to the total result: naming, a battle, a town's shop, inn and save, a restart that loads that save, a time-up and its retry, the pause menu, and every stage cleared once from the world map and once through the caravan; pictures of each kind of screen, no placeholder text and no missing file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/input/VirtualKeys.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/Random.h"
#include "frontend/CStaffroll.h"
#include "frontend/WarningMessage.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/ending/CDoriEnding.h"
#include "modes/dori/ending/CDoriTotalResult.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/gameover/CDoriGameOver.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/menu/ReadyStage.h"
#include "modes/dori/menu/SelectYesNoMenu.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "modes/dori/naming/CDoriNaming.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/result/CDoriStats.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "steam/FileMenuBase.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/game/PlayThroughRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/ScreenTexts.h"
#include "tests/support/StoredPicture.h"
#include "world/chars/CCharDori.h"

namespace {

using compat::input::kVkDown;
using compat::input::kVkLeft;
using compat::input::kVkReturn;
using compat::input::kVkRight;
using compat::input::kVkUp;

constexpr int kDecide = 'C';
constexpr int kCancel = 'X';
using heroquestrun::kTile;

// Where the pictures of the run are kept.
constexpr const char* kFieldPicture = "tests/data/play_through_field.png";
constexpr const char* kTownPicture = "tests/data/play_through_town.png";
constexpr const char* kMapPicture = "tests/data/play_through_world_map.png";
constexpr const char* kPausePicture = "tests/data/play_through_pause_menu.png";
constexpr const char* kStatusPicture = "tests/data/play_through_status_window.png";
// Seconds the first clear is played for.
constexpr int kPlayedSeconds = 5;
constexpr const char* kResultPicture = "tests/data/play_through_result.png";
constexpr const char* kTotalPicture = "tests/data/play_through_total_result.png";
constexpr const char* kEndingPicture = "tests/data/play_through_ending.png";

// A stage's way from its start tile to its clear: the key held and the tile
// (x for left and right, y for up and down) where the hero stops.
struct Leg {
  int key;
  int tile;
};
struct StageWay {
  int32_t stage;
  std::vector<Leg> legs;
};

// The sample quest in order, each stage's way to its clear: walks past the
// towns and through the fixed battles on the paths; stage 3 clears by itself
// once the hero has stayed alive long enough.
const std::vector<StageWay>& SampleQuest() {
  static const std::vector<StageWay> quest = {
      {0, {{kVkRight, 13}, {kVkDown, 9}}},
      {1, {{kVkRight, 13}, {kVkUp, 2}}},
      {2, {{kVkRight, 12}, {kVkDown, 8}}},
      {3, {}},
      {4, {{kVkRight, 12}, {kVkUp, 2}}},
      {5, {{kVkRight, 13}, {kVkUp, 3}}},
  };
  return quest;
}

class HeroQuestPlayThrough : public heroquestrun::PlayThroughRun {
 protected:
  void BeginRun() { PlayThroughRun::BeginRun(); }

  // ---- what the screens show ----
  static CDoriZemra* Root() { return FindRoot(); }
  static CCharDori& Hero() { return *Root()->State().ownHero; }
  CDoriTown* Town() const { return SubScene<CDoriTown>(); }
  CDoriNewStageSelect* Map() const { return SubScene<CDoriNewStageSelect>(); }
  bool MapTakesKeys() const { return HeroQuestRunTest::MapTakesKeys(*game_); }
  bool Playing() const { return FieldTakesKeys(*game_); }
  float HeroX() const { return Hero().GetNode()->x; }
  float HeroY() const { return Hero().GetNode()->y; }

  // ---- the player's moves ----
  // From start-up, decide now and then through the title, its save dialogs,
  // the start menu and the mode select, until the hero quest shows its first
  // screen: the naming for a new player, the world map for a returning one.
  void ComeToQuest() {
    ASSERT_TRUE(Press(
        [&] {
          const int scene = SceneOn(2);
          return Game().Layers()[1].currentSceneId == kSceneDoriZemra && !CPostSeq::FadeRunning() &&
                 (scene == CDoriNaming::kSceneId || scene == CDoriZemra::kWorldMapSceneId);
        },
        4000, 20))
        << "the title leads to the hero quest";
  }

  // In a town: along the street to the object whose entry leaves, and out.
  void LeaveTown() {
    int leave = -1;
    ASSERT_TRUE(Press(
        [&] {
          if (Town()->TownState() != CDoriTown::kMain) return false;
          for (int entry = 0; entry < CDoriTown::kEntries; ++entry) {
            if (Town()->View(entry).kind == CDoriTown::kEntryLeave) leave = entry;
          }
          return leave >= 0;
        },
        1200, 0, {kVkRight}))
        << "the street leads to the way out";
    Game().Frames(20);
    ASSERT_EQ(Town()->View(leave).kind, CDoriTown::kEntryLeave) << "the hero stopped at the way out";
    Game().PressKey(KeyTable()[CDoriTown::kEntryKeys[leave]].key);
    ASSERT_TRUE(Wait([&] { return Town() == nullptr && SceneOn(2) == kDoriFieldSceneId && Playing(); }, 300))
        << "the way out leads back to the field";
  }

  // The hero walks with the key held until it stands on the tile, passing
  // through a town on the way; the step begun with the key still down
  // completes, so the key goes up a tile early.
  void WalkTo(const Leg& leg) {
    const bool across = leg.key == kVkLeft || leg.key == kVkRight;
    const int step = leg.key == kVkRight || leg.key == kVkDown ? 1 : -1;
    const float goal = float(leg.tile * kTile);
    const auto at = [&](int before) {
      const float position = across ? HeroX() : HeroY();
      return step > 0 ? position >= goal - float(before * kTile) : position <= goal + float(before * kTile);
    };
    for (int part = 0; part < 4; ++part) {
      ASSERT_TRUE(Press([&] { return Town() != nullptr || SubScene<CDoriBattle>() != nullptr || at(1); }, 2400, 30,
                        {leg.key}))
          << "the hero walks";
      if (SubScene<CDoriBattle>() != nullptr) {
        // The hero fights by itself; decide now and then for the talk after it.
        ASSERT_TRUE(Press([&] { return SceneOn(2) == kDoriFieldSceneId && Playing(); }, 3000, 30))
            << "the battle on the path is won";
        continue;
      }
      if (Town() == nullptr) break;
      LeaveTown();
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(Wait([&] { return !Hero().GetNode()->IsMoving(); }, 60));
    if (!at(0)) {
      ASSERT_TRUE(Press([&] { return at(0); }, 600, 30, {leg.key}));
      ASSERT_TRUE(Wait([&] { return !Hero().GetNode()->IsMoving(); }, 60));
    }
  }

  // Walks a stage's way to its clear tile, then decide until the clear;
  // first the hero stands still for idleFrames of play time on the start tile.
  void ClearStage(const StageWay& way, int idleFrames = 0) {
    ASSERT_TRUE(Press([&] { return Playing(); }, 3000, 30)) << "stage " << way.stage << "'s opening ends";
    ASSERT_EQ(Root()->CurrentStage(), way.stage);
    Game().Frames(idleFrames);
    for (const Leg& leg : way.legs) {
      WalkTo(leg);
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(Press([&] { return Root()->questCleared != 0; }, 900, 30))
        << "stage " << way.stage << "'s clear tile ends the quest";
  }

  // After a clear: the staff roll sped up with decide held, the result, the
  // stats and their autosave; true when it goes on to the caravan, false
  // when it ended at the total result.
  // A played time of 0 or more is the clear time the result must show.
  void FromClearToNext(bool* caravan, const char* resultPicture = nullptr, int32_t playedMs = -1) {
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CDoriZemra::kStaffRollSceneId; }, 600, 0));
    ASSERT_TRUE(Press([&] { return SubScene<CStaffroll>()->RollStep() != CStaffroll::kStepRolling; }, 900, 0,
                      {kDecide}));
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CDoriZemra::kResultSceneId; }, 600, 20));
    if (playedMs >= 0) {
      EXPECT_EQ(SubScene<CDoriResult>()->ClearMs(), playedMs) << "the result shows the time played";
    }
    if (resultPicture != nullptr) {
      ASSERT_TRUE(Wait([&] { return !CPostSeq::FadeRunning(); }, 120));
      Game().Frames(120);
      Picture(resultPicture);
    }
    ASSERT_TRUE(Press(
        [&] {
          const int scene = SceneOn(2);
          return scene == CDoriZemra::kCaravanSceneId || scene == CDoriEnding::kSceneId;
        },
        4000, 20))
        << "the result and the stats move on";
    *caravan = SceneOn(2) == CDoriZemra::kCaravanSceneId;
    if (*caravan) return;
    // The last stage closes on the ending page, and its decide key leads to the total result.
    ASSERT_TRUE(Wait([&] { return !CPostSeq::FadeRunning(); }, 300));
    if (!endingSeen_) {
      Game().Frames(30);
      Picture(kEndingPicture);
      endingSeen_ = true;
    }
    ASSERT_TRUE(Press([&] { return SceneOn(2) == CDoriTotalResult::kSceneId; }, 900, 20))
        << "the ending leads to the total result";
  }

  // Along the caravan's street to its leave entry: the next stage's field.
  void RideCaravan(int32_t next) {
    ASSERT_TRUE(Press([&] { return SceneOn(2) == kDoriFieldSceneId; }, 3000, 2, {kVkRight}))
        << "the caravan's leave entry leads to the next stage";
    Game().Frames(2);
    EXPECT_EQ(Root()->CurrentStage(), next);
  }

  // The pause menu opened; its cursor on the entry; decide on it.
  GamePauseMenu* OpenPause() {
    Tap(kVkReturn);
    GamePauseMenu* menu = Root()->pauseMenu;
    if (menu == nullptr) return nullptr;
    if (!Wait([&] { return menu->slideState == SlideInfoBase::kOpen; }, 30)) return nullptr;
    return menu;
  }
  void ChoosePauseEntry(GamePauseMenu* menu, int32_t entry) {
    for (int tries = 0; menu->EntryAt(menu->cursor) != entry && tries < GamePauseMenu::kMaxEntries; ++tries) {
      Tap(kVkDown);
    }
    ASSERT_EQ(menu->EntryAt(menu->cursor), entry);
    Tap(kDecide);
  }
  // Pause, the world map entry and yes.
  void PauseToWorldMap() {
    ASSERT_TRUE(Press([&] { return Playing(); }, 3000, 30));
    GamePauseMenu* menu = OpenPause();
    ASSERT_NE(menu, nullptr) << "enter opens the pause menu";
    ChoosePauseEntry(menu, GamePauseMenu::kWorldMap);
    ASSERT_NE(menu->Question(), nullptr);
    ASSERT_TRUE(Wait([&] { return menu->Question()->slideState == SlideInfoBase::kOpen; }, 30));
    Tap(kVkUp);
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return MapTakesKeys(); }, 900)) << "yes leaves the stage for the world map";
  }

  // On the map: hops to the stage, decide opens its ready panel, decide on
  // its start row starts it.
  void StartFromMap(int32_t stage) {
    ASSERT_TRUE(Wait([&] { return MapTakesKeys(); }, 900));
    // Each hop along an open route, to the stage or the neighbour nearest it by number.
    constexpr int kDirectionKeys[] = {kVkUp, kVkRight, kVkDown, kVkLeft};
    int32_t previous = -1;
    for (int hops = 0; Map()->Cursor() != stage && hops < 32; ++hops) {
      int best = -1;
      for (int d = 0; d < 4; ++d) {
        const int32_t target = Map()->MoveTarget(d);
        if (target < 0 || (target == previous && target != stage)) continue;
        if (best < 0 || std::abs(target - stage) < std::abs(Map()->MoveTarget(best) - stage)) best = d;
      }
      ASSERT_GE(best, 0) << "a route leads on from stage " << Map()->Cursor();
      previous = Map()->Cursor();
      Tap(kDirectionKeys[best]);
      ASSERT_TRUE(Wait([&] { return MapTakesKeys(); }, 120));
    }
    ASSERT_EQ(Map()->Cursor(), stage) << "the routes lead to stage " << stage;
    Tap(kDecide);
    ASSERT_EQ(Map()->Panel(), CDoriNewStageSelect::kReadyPanel);
    const ReadyStage& ready = *Map()->Ready();
    ASSERT_TRUE(Wait([&] { return ready.slideState == SlideInfoBase::kOpen; }, 30));
    while (ready.RowAt(ready.cursor) != ReadyStage::kStartRow && ready.cursor < 8) Tap(kVkDown);
    ASSERT_EQ(ready.RowAt(ready.cursor), ReadyStage::kStartRow);
    Tap(kDecide);
    // A cleared stage races the best friend's ghost; with none on the board
    // a box says so, and decide closes it.
    ASSERT_TRUE(Press([&] { return SceneOn(2) == kDoriFieldSceneId; }, 600, 20)) << "the stage's field opens";
    EXPECT_EQ(Root()->CurrentStage(), stage);
  }

  bool endingSeen_ = false;
};

TEST_F(HeroQuestPlayThrough, ANewPlayerPlaysTheSampleQuestToTheTotalResultByKeysAlone) {
  const std::vector<StageWay>& quest = SampleQuest();
  const int32_t lastStage = quest.back().stage;
  BeginRun();
  if (HasFatalFailure()) return;
  compat::srand(1);

  // ---- A new player: the title makes the cloud save, the hero is named ----
  ComeToQuest();
  if (HasFatalFailure()) return;
  ASSERT_EQ(SceneOn(2), CDoriNaming::kSceneId);
  Tap(kDecide);  // a character from the grid
  Tap(kVkReturn);
  Tap(kVkRight);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kDoriFieldSceneId; }, 1200)) << "the naming leads to stage 0";
  EXPECT_EQ(Root()->CurrentStage(), 0);
  ASSERT_TRUE(Press([&] { return Playing(); }, 3000, 30));
  Picture(kFieldPicture);

  // ---- Stage 0: a battle off the path ----
  ASSERT_TRUE(Press([&] { return SubScene<CDoriBattle>() != nullptr; }, 3000, 30, {kVkDown}))
      << "steps off the path meet an encounter";
  int battleResult = CDoriBattle::kUndecided;
  ASSERT_TRUE(Wait(
      [&] {
        if (const CDoriBattle* battle = SubScene<CDoriBattle>()) battleResult = battle->Result();
        return SceneOn(2) == kDoriFieldSceneId;
      },
      3000));
  EXPECT_EQ(battleResult, CDoriBattle::kWon);
  WalkTo({kVkUp, 4});
  if (HasFatalFailure()) return;

  // ---- The town: a herb bought, a night at the inn, the game saved ----
  ASSERT_TRUE(Press([&] { return Town() != nullptr; }, 3000, 30, {kVkRight})) << "the town tile opens the town";
  const auto standAt = [&](int object) {
    ASSERT_TRUE(Press([&] { return Town()->TownState() == CDoriTown::kMain && Town()->CurrentObject() == object; },
                      900, 0, {kVkRight}))
        << "the hero walks on to the town's object " << object;
    Game().Frames(20);
  };
  const auto useEntry = [&](int entry) {
    Game().PressKey(KeyTable()[CDoriTown::kEntryKeys[entry]].key);
    Game().Frames(2);
  };
  standAt(0);
  if (HasFatalFailure()) return;
  const int32_t goldBefore = Hero().GetGold();
  useEntry(1);
  EXPECT_LT(Hero().GetGold(), goldBefore) << "the herb is paid for";
  Picture(kTownPicture);
  standAt(1);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Town()->View(0).kind, CDoriTown::kEntryInn);
  const int32_t goldAtInn = Hero().GetGold();
  const bool hurt = *Hero().GetHpPtr() < Hero().GetMaxHp();
  useEntry(0);
  EXPECT_EQ(*Hero().GetHpPtr(), Hero().GetMaxHp()) << "a night at the inn heals";
  if (hurt) {
    EXPECT_LT(Hero().GetGold(), goldAtInn) << "the night is paid for";
  } else {
    EXPECT_EQ(Hero().GetGold(), goldAtInn) << "no charge for a hero who needs no rest";
  }
  standAt(3);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Town()->View(0).kind, CDoriTown::kEntrySave);
  useEntry(0);
  ASSERT_EQ(Town()->TownState(), CDoriTown::kSaving);
  // The dialog asks before it overwrites the cloud save and shows that it has
  // saved: decide answers each page once it takes keys.
  ASSERT_TRUE(Game().RunUntil(
      [&] {
        if (Town()->TownState() != CDoriTown::kSaving) return true;
        auto* box = dynamic_cast<WarningMessage*>(Game().State()->seqManager->SceneOf(WarningMessage::kLayer));
        const bool answer = box != nullptr && box->CurrentState() == WarningMessage::kOpen && box->AllowsDecide();
        Game().Input().SetKey(kDecide, answer && Game().FramesRun() % 2 == 0);
        return false;
      },
      3000));
  Game().Input().SetKey(kDecide, false);
  ASSERT_EQ(Town()->TownState(), CDoriTown::kMain) << "the town goes on once the dialog has closed";
  SaveData saved;
  ASSERT_EQ(CloudSave().size(), sizeof saved);
  std::memcpy(&saved, CloudSave().data(), sizeof saved);
  EXPECT_EQ(saved.doriPlayed, 1);
  const std::string heroName(Game().SaveBlock()->doriName, strnlen(Game().SaveBlock()->doriName, SaveData::kNameSize));
  EXPECT_EQ(std::string(saved.doriName, strnlen(saved.doriName, SaveData::kNameSize)), heroName);
  EndRun();

  // ---- A restart: the title loads that save and the world map opens ----
  BeginRun();
  if (HasFatalFailure()) return;
  ComeToQuest();
  if (HasFatalFailure()) return;
  ASSERT_EQ(SceneOn(2), CDoriZemra::kWorldMapSceneId) << "a returning player comes to the world map";
  EXPECT_EQ(std::string(Game().SaveBlock()->doriName, strnlen(Game().SaveBlock()->doriName, SaveData::kNameSize)),
            heroName);
  EXPECT_GE(Game().SaveBlock()->playFrames, saved.playFrames);
  EXPECT_LT(Game().SaveBlock()->playFrames, saved.playFrames + 600) << "the progress is the town's save";
  ASSERT_TRUE(Wait([&] { return MapTakesKeys() && Map()->Info()->AtRest(); }, 900));
  Picture(kMapPicture);

  // The status window over the map: the ready panel's status row.
  Tap(kDecide);
  ASSERT_EQ(Map()->Panel(), CDoriNewStageSelect::kReadyPanel);
  {
    const ReadyStage& ready = *Map()->Ready();
    ASSERT_TRUE(Wait([&] { return ready.slideState == SlideInfoBase::kOpen; }, 30));
    while (ready.RowAt(ready.cursor) != ReadyStage::kStatusRow && ready.cursor < 8) Tap(kVkDown);
    ASSERT_EQ(ready.RowAt(ready.cursor), ReadyStage::kStatusRow);
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return Map()->Panel() == CDoriNewStageSelect::kStatusWindow; }, 30));
    Game().Frames(30);
    Picture(kStatusPicture);
    ASSERT_TRUE(PressEvery(kCancel, 10, [&] { return MapTakesKeys(); }, 300)) << "cancel closes the window";
  }

  // ---- Stage 0 from the map: the pause menu, then idle until time is up, and a retry ----
  StartFromMap(0);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Press([&] { return Playing(); }, 3000, 30));
  GamePauseMenu* menu = OpenPause();
  ASSERT_NE(menu, nullptr) << "enter opens the pause menu";
  Picture(kPausePicture);
  Tap(kCancel);
  ASSERT_TRUE(Wait([&] { return Root()->pauseMenu == nullptr && Playing(); }, 120)) << "cancel closes it";

  ASSERT_TRUE(Press([&] { return Root()->State().questState >= CDoriZemra::kQuestTimeUp; }, 4000, 30))
      << "the stage's time runs out while the hero stands";
  const auto gameOver = [&] { return SubScene<CDoriGameOver>(); };
  ASSERT_TRUE(Wait([&] { return gameOver() != nullptr && gameOver()->CurrentStep() == CDoriGameOver::kMenu; }, 900));
  EXPECT_EQ(gameOver()->Cursor(), 0) << "on retry";
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == kDoriFieldSceneId && Root()->State().questState == CDoriZemra::kQuestPlaying; },
                   600));
  EXPECT_EQ(Root()->CurrentStage(), 0);
  EXPECT_GT(Root()->QuestTimer().GetRemain(), 0) << "on a full timer";
  // The retried run left for the map, so that the stage's clear is one entered from it.
  PauseToWorldMap();
  if (HasFatalFailure()) return;

  // ---- Every stage: from the map, cleared, and on through the caravan, cleared again ----
  bool caravan = false;
  for (size_t i = 0; i < quest.size(); ++i) {
    const StageWay& way = quest[i];
    SCOPED_TRACE("stage " + std::to_string(way.stage));
    StartFromMap(way.stage);
    if (HasFatalFailure()) return;
    // The first clear is played over several seconds, so that its result shows
    // the time played rather than the time given to a clear too quick to be real.
    const int idleFrames = i == 0 ? kPlayedSeconds * 60 : 0;
    ClearStage(way, idleFrames);
    if (HasFatalFailure()) return;
    const int32_t played = static_cast<int32_t>(Root()->QuestTimer().total);
    if (i == 0) {
      EXPECT_GE(played, kPlayedSeconds * 1000) << "standing on the field counts as time played";
    }
    FromClearToNext(&caravan, i == 0 ? kResultPicture : nullptr, i == 0 ? played : -1);
    if (HasFatalFailure()) return;
    if (way.stage == lastStage) {
      EXPECT_FALSE(caravan) << "the last stage ends the quest";
      break;
    }
    ASSERT_TRUE(caravan);
    RideCaravan(quest[i + 1].stage);
    if (HasFatalFailure()) return;
    ClearStage(quest[i + 1]);
    if (HasFatalFailure()) return;
    FromClearToNext(&caravan);
    if (HasFatalFailure()) return;
    if (quest[i + 1].stage == lastStage) {
      EXPECT_FALSE(caravan) << "the last stage ends the quest";
      // The total result once more at the end: the title, the map and the last stage from it.
      ASSERT_TRUE(Press([&] { return SceneOn(2) != CDoriTotalResult::kSceneId; }, 900, 20));
      ComeToQuest();
      if (HasFatalFailure()) return;
      continue;
    }
    ASSERT_TRUE(caravan);
    RideCaravan(quest[i + 2].stage);
    if (HasFatalFailure()) return;
    PauseToWorldMap();
    if (HasFatalFailure()) return;
  }

  // ---- The ending: the total result ----
  ASSERT_EQ(SceneOn(2), CDoriTotalResult::kSceneId);
  ASSERT_TRUE(Wait([&] { return !CPostSeq::FadeRunning(); }, 300));
  Game().Frames(60);
  Picture(kTotalPicture);
  ASSERT_TRUE(Press([&] { return SceneOn(2) != CDoriTotalResult::kSceneId; }, 900, 20)) << "decide leaves it";
  ASSERT_TRUE(Press([&] { return Game().Layers()[1].currentSceneId != kSceneDoriZemra; }, 3000, 20))
      << "the quest ends at the title";
  EndRun();
}

}  // namespace
