// A player of the hero quest at the keys: the world map's ready panel, walking the field, town entries, the clear and the result, as the quest's run tests drive them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "frontend/CStaffroll.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/menu/SelectYesNoMenu.h"
#include "modes/dori/menu/ReadyStage.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/input/KeyTable.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/util/cMovableNode.h"
#include "tests/game/HeroQuestRun.h"
#include "world/chars/CCharDori.h"

namespace heroquestrun {

// The game and its scene recorder, with the keys a player presses to get
// somewhere. Every helper only presses keys and waits; it reads the scenes
// to know when it has arrived.
class HeroQuestPlayer : public HeroQuestRunTest {
 protected:
  static constexpr int kTile = 64;
  static constexpr int kCancel = 'X';

  explicit HeroQuestPlayer(hgtest::HeadlessOptions options) : game_(std::move(options)) {}
  ~HeroQuestPlayer() override {
    recorder_.reset();
    game_.Shutdown();
  }

  bool RunPressing(const std::function<bool()>& done, int maxFrames, int period, const std::vector<int>& held = {}) {
    return HeroQuestRunTest::RunPressing(game_, done, maxFrames, period, held);
  }
  // Holds the key for a frame, then lets it go for one.
  void Tap(int key) {
    game_.Input().SetKey(key, true);
    game_.Frames(1);
    game_.Input().SetKey(key, false);
    game_.Frames(1);
  }
  // The key of a logical key in the default layout.
  static int Key(int logical) { return KeyTable()[static_cast<size_t>(logical)].key; }

  int SceneOn(int layer) const {
    const CSeqSkeleton* scene = game_.State()->seqManager->SceneOf(layer);
    return scene != nullptr ? game_.Layers()[layer].currentSceneId : 0;
  }
  template <class Scene>
  Scene* SubScene() const {
    return dynamic_cast<Scene*>(game_.State()->seqManager->SceneOf(2));
  }
  static CDoriZemra& Root() { return *FindRoot(); }
  static CCharDori& Hero() { return *Root().State().ownHero; }
  CDoriTown* Town() const { return SubScene<CDoriTown>(); }
  CDoriNewStageSelect* Map() const { return SubScene<CDoriNewStageSelect>(); }

  // The map with its fade over, taking the player's keys.
  bool MapTakesKeys() const {
    const CDoriNewStageSelect* map = Map();
    return map != nullptr && !CPostSeq::FadeRunning() && map->Mode() == CDoriNewStageSelect::kMapControl;
  }
  bool Playing() const {
    CDoriZemra* root = FindRoot();
    return root != nullptr && SubScene<CDoriField>() != nullptr && root->QuestFlagOn(CDoriZemra::kPauseAllowed) &&
           root->State().questState == CDoriZemra::kQuestPlaying && !root->IsEventRunning();
  }

  // The game up, the title's cloud save loaded and the world map taking keys.
  void ToWorldMap() {
    ASSERT_TRUE(StartQuest(game_, recorder_, {.realField = true}));
    ASSERT_TRUE(game_.RunUntil([&] { return MapTakesKeys(); }, 900));
  }

  // Decide on the map's stage opens its ready panel, at rest on its first row.
  void OpenReadyPanel() {
    ASSERT_TRUE(game_.RunUntil([&] { return MapTakesKeys(); }, 600)) << "the world map's fade ends";
    Tap(kDecide);
    ASSERT_EQ(Map()->Mode(), CDoriNewStageSelect::kPanel);
    ASSERT_EQ(Map()->Panel(), CDoriNewStageSelect::kReadyPanel);
    const ReadyStage& ready = *Map()->Ready();
    ASSERT_TRUE(game_.RunUntil([&] { return ready.slideState == SlideInfoBase::kOpen; }, 30));
  }
  // Down the ready panel to the row that does that.
  void MoveToRow(ReadyStage::Row row) {
    const ReadyStage& ready = *Map()->Ready();
    for (int step = 0; step < ready.Rows() && ready.RowAt(ready.cursor) != row; ++step) {
      Tap(compat::input::kVkDown);
    }
    ASSERT_EQ(ready.RowAt(ready.cursor), row);
  }
  // Decide on the map's stage, then decide on the ready panel's start row
  // starts the stage, racing a friend's ghost as the panel offers it (or not).
  void StartStageFromMap(int32_t stage, bool ghostOn = false) {
    ASSERT_TRUE(game_.RunUntil([&] { return MapTakesKeys(); }, 600)) << "the world map's fade ends";
    ASSERT_EQ(Map()->Cursor(), stage);
    OpenReadyPanel();
    if (testing::Test::HasFatalFailure()) return;
    const ReadyStage& ready = *Map()->Ready();
    EXPECT_EQ(ready.Stage(), stage);
    EXPECT_EQ(ready.GhostOn(), ghostOn);
    MoveToRow(ReadyStage::kStartRow);
    const size_t before = ScenesAsked(*recorder_, 2).size();
    Tap(kDecide);
    ASSERT_TRUE(RunPressing([&] { return ScenesAsked(*recorder_, 2).size() > before; }, 900, ghostOn ? 20 : 0))
        << "the start fade (and a ghost's download) ends in the field";
    EXPECT_EQ(ScenesAsked(*recorder_, 2).back(), kDoriFieldSceneId);
    EXPECT_EQ(Root().CurrentStage(), stage);
  }
  // Enter opens the pause menu; down to the entry, decide, and yes to its question.
  void AnswerPauseQuestionYes(GamePauseMenu::Action entry) {
    Tap(compat::input::kVkReturn);
    GamePauseMenu* menu = Root().pauseMenu;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(game_.RunUntil([&] { return menu->slideState == SlideInfoBase::kOpen; }, 20));
    for (int row = 0; row < menu->EntryCount() && menu->EntryAt(menu->cursor) != entry; ++row) {
      Tap(compat::input::kVkDown);
    }
    ASSERT_EQ(menu->EntryAt(menu->cursor), entry);
    Tap(kDecide);
    ASSERT_NE(menu->Question(), nullptr);
    ASSERT_TRUE(game_.RunUntil([&] { return menu->Question()->slideState == SlideInfoBase::kOpen; }, 20));
    Tap(compat::input::kVkUp);
    Tap(kDecide);
  }

  // The hero walks with the key held until done holds; the step begun with
  // the key still down completes, so keys go up one tile early.
  void Walk(int key, const std::function<bool()>& done) {
    ASSERT_TRUE(RunPressing(done, 1200, 30, {key}));
    ASSERT_TRUE(game_.RunUntil([&] { return !Hero().GetNode()->IsMoving(); }, 60));
  }
  // Presses a town entry's key once and lets the town answer.
  void UseEntry(int entry) {
    game_.PressKey(Key(CDoriTown::kEntryKeys[entry]));
    game_.Frames(2);
  }
  // In a town: right along the street to the object, then its leave entry.
  void LeaveTownAt(int object) {
    ASSERT_TRUE(RunPressing([&] { return Town() != nullptr && Town()->CurrentObject() == object; }, 900, 0,
                            {compat::input::kVkRight}));
    game_.Frames(20);
    for (int entry = 0; entry < CDoriTown::kEntries; ++entry) {
      if (Town()->View(entry).kind != CDoriTown::kEntryLeave) continue;
      UseEntry(entry);
      return;
    }
    FAIL() << "no leave entry at object " << object;
  }
  // From the field of stage 0's start: right along the path into the town,
  // out again by its inn, on to the clear tile and through the clear's
  // staff roll to the stage result.
  void ClearStageZeroToResult() {
    ASSERT_TRUE(RunPressing([&] { return Playing(); }, 3000, 30)) << "the opening talk goes on with decide";
    ASSERT_TRUE(RunPressing([&] { return Town() != nullptr; }, 3000, 30, {compat::input::kVkRight}))
        << "the path leads into the town";
    ASSERT_TRUE(game_.RunUntil([&] { return Town()->TownState() == CDoriTown::kMain; }, 600));
    LeaveTownAt(1);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(game_.RunUntil([&] { return SceneOn(2) == kDoriFieldSceneId && Playing(); }, 300));
    game_.Frames(30);
    Walk(compat::input::kVkRight, [&] { return Hero().GetNode()->x >= 12.0f * kTile; });
    ASSERT_TRUE(RunPressing([&] { return Root().questCleared != 0; }, 1200, 30, {compat::input::kVkDown}))
        << "the clear tile's label ends the quest";
    StaffRollToResult();
  }
  // After the clear: decide held speeds the staff roll, then decide now and
  // then goes on to the result.
  void StaffRollToResult() {
    ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kStaffRollSceneId; }, 600, 0));
    ASSERT_TRUE(RunPressing(
        [&] {
          const CStaffroll* roll = SubScene<CStaffroll>();
          return roll == nullptr || roll->RollStep() != CStaffroll::kStepRolling;
        },
        900, 0, {kDecide}));
    ASSERT_TRUE(RunPressing([&] { return SceneOn(2) == CDoriZemra::kResultSceneId; }, 900, 20));
  }

  // The stage list's record of a stage, to name other tables in it before the stage starts.
  static tagCscvMapSetting* StageListRecord(int32_t stage) {
    CCscvTable* list = Root().Table(CDoriZemra::kStageListSlot);
    if (list == nullptr || list->GetRecordSize() != sizeof(tagCscvMapSetting)) return nullptr;
    for (uint32_t i = 0; i < list->GetNum(); ++i) {
      auto* record = reinterpret_cast<tagCscvMapSetting*>(list->GetData(i));
      if (record->id == stage) return record;
    }
    return nullptr;
  }

  hgtest::HeadlessGame game_;
  std::unique_ptr<hgtest::SceneRecorder> recorder_;
};

}  // namespace heroquestrun
