// The princess mode's key-driven test fixture: a returning player in the classic look picks the mode's row, names the princess on a new start, answers the autosave and comes through the opening to the first battle.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "compat/win32/Random.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/entry/CPrincessEntry.h"
#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/entry/CPrincessNaming.h"
#include "modes/princess/entry/CPrincessOpening.h"
#include "modes/princess/gameover/CPrincessGameOver.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/select/PrincessStageNodes.h"
#include "runtime/save/SaveData.h"
#include "runtime/save/SaveHeader.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/system/CNameEntry.h"
#include "tests/game/PlayThroughRun.h"
#include "tests/support/SampleData.h"

namespace princessplay {

class PrincessPlayer : public heroquestrun::PlayThroughRun {
 protected:
  static constexpr int kSceneModeSelect = 8;
  static constexpr int kPrincessRow = 2;
  static constexpr int kAutoSaveSceneId = CPrincessNaming::kAutoSaveSceneId;
  static constexpr int kAutoSaveLayer = CPrincessNaming::kAutoSaveLayer;
  // Enter on the keyboard jumps to its end key.
  static constexpr int kToTheEnd = compat::input::kVkReturn;

  bool Idle() const { return !CPostSeq::FadeRunning(); }

  // From the start on that save to the mode's row of the mode select, and
  // on until arrived holds; the texts are scanned every fourth frame.
  void ComeToTheMode(std::vector<uint8_t> save, const std::function<bool()>& arrived) {
    hgtest::HeadlessOptions options;
    options.cloudSave = std::move(save);
    options.stats["GameTaste"] = 1;
    BeginRun(std::move(options), 4);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(IsSceneBound(CPrincessZemra::kSceneId)) << "the mode's menu is bound, and with it the mode";
    // The battle's knights, yells and enemies draw on the game's random numbers.
    compat::srand(1);

    ASSERT_TRUE(Press([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 4000, 20)) << "to the mode select";
    Game().Frames(20);
    for (int row = 0; row < kPrincessRow; ++row) Tap(compat::input::kVkDown);
    Tap(kDecide);
    ASSERT_TRUE(Wait(arrived, 1500)) << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  }
  // A returning player who has never started the princess mode, to its name entry.
  void ComeToTheNaming() {
    ComeToTheMode(hgtest::SampleSave(hgtest::SampleSaveKind::Returning), [&] { return Naming() != nullptr && Idle(); });
  }
  // One character (the key under the cursor), the end key and yes: the name
  // is confirmed and the autosave dialog comes up on layer 3.
  void TypeAndConfirmTheName() {
    ASSERT_NE(Naming(), nullptr);
    Tap(kDecide);
    Tap(kToTheEnd);
    Tap(compat::input::kVkRight);
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return SceneOn(kAutoSaveLayer) == kAutoSaveSceneId; }, 300))
        << "layer 3 was asked for " << testing::PrintToString(Asked(kAutoSaveLayer));
  }
  // Decide now and then until the autosave dialog has gone and the opening
  // waits for decide with its message.
  void AnswerTheSaveToTheOpening() {
    ASSERT_TRUE(Press([&] { return SceneOn(kAutoSaveLayer) != kAutoSaveSceneId; }, 1500, 30))
        << "the autosave dialog closes";
    ASSERT_TRUE(Wait([&] { return OpeningWaits(); }, 900))
        << "the opening comes to its wait; layer 2 was asked for " << testing::PrintToString(Asked(2));
  }
  // From the mode select through the naming and the autosave to the opening's wait.
  void ComeToTheOpening() {
    ComeToTheNaming();
    if (HasFatalFailure()) return;
    TypeAndConfirmTheName();
    if (HasFatalFailure()) return;
    AnswerTheSaveToTheOpening();
  }
  // Decide ends the opening; the battle of the stage starts. The opening
  // always picks the first stage: another one is put in its place on the
  // frame between the opening's request and the battle's start, as the stage
  // select would have chosen it.
  void IntoTheStage(int stage) {
    ComeToTheOpening();
    if (HasFatalFailure()) return;
    Tap(kDecide);
    ASSERT_TRUE(Wait([&] { return Opening() != nullptr && Opening()->Requests() != 0; }, 300));
    if (stage != 0) {
      CPrincessZemra* root = CPrincessZemra::GetCurrent();
      ASSERT_NE(root, nullptr);
      ASSERT_NE(root->StageRow(stage), nullptr);
      root->currentStage = root->StageRow(stage);
      root->currentStageNumber = static_cast<uint32_t>(stage);
    }
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessBattle::kSceneId; }, 300))
        << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  }

  // The whole way in of a first start: mode select, menu, name entry,
  // autosave and opening, ending when the first stage's battle runs.
  void ComeToTheMenu() { IntoTheStage(0); }

  // A stage lost to the time: the game over comes without input and waits
  // with its choice open.
  void ToTheGameOversChoice() {
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessGameOver::kSceneId; }, 4500))
        << "the time runs out; layer 2 was asked for " << testing::PrintToString(Asked(2));
    CPrincessGameOver* over = SubScene<CPrincessGameOver>();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(Wait([&] { return over->DialogOpened() && Idle(); }, 260));
    Game().Frames(4);
  }

  // Every scene made on the layer, the empty one included, from the first of that id on.
  std::vector<int> MadeOn(int layer, int from) const {
    std::vector<int> ids;
    for (const hgtest::SceneCreation& creation : recorder_->Creations()) {
      if (creation.layer != layer) continue;
      if (ids.empty() && creation.sceneId != from) continue;
      ids.push_back(creation.sceneId);
    }
    return ids;
  }

  // The cloud file read back as the game's load takes it: the whole block,
  // its seal checked; none otherwise.
  std::optional<SaveData> StoredSave() const {
    const std::vector<uint8_t> cloud = CloudSave();
    if (cloud.size() != SaveData::kSize) return std::nullopt;
    if (SaveHeader::Check(cloud.data(), SaveData::kSize, SaveData::kSize) != kSaveValid) return std::nullopt;
    SaveData block;
    std::memcpy(block.Bytes(), cloud.data(), SaveData::kSize);
    return block;
  }

  // ---- the stage map ----
  CPrincessStageSelect* Map() const { return SubScene<CPrincessStageSelect>(); }
  bool MapWaits() const {
    const CPrincessStageSelect* map = Map();
    return map != nullptr && Idle() && !map->DetailOpen() && map->CurrentNode() >= 0;
  }
  // The directions from the map's current node to the stage, over the links
  // the map itself moves along (the shortest way); empty when there is none.
  std::vector<int> WayTo(int stage) const {
    const CPrincessStageSelect* map = Map();
    const int count = map->NodeCount();
    std::vector<int> cameFrom(static_cast<size_t>(count), -1), direction(static_cast<size_t>(count), -1);
    std::deque<int> next = {map->CurrentNode()};
    cameFrom[static_cast<size_t>(map->CurrentNode())] = map->CurrentNode();
    while (!next.empty()) {
      const int at = next.front();
      next.pop_front();
      for (int d = 0; d < princessselect::kDirections; ++d) {
        const int n = map->Node(at)->neighbour[static_cast<size_t>(d)];
        if (n < 0 || n >= count || cameFrom[static_cast<size_t>(n)] >= 0) continue;
        cameFrom[static_cast<size_t>(n)] = at;
        direction[static_cast<size_t>(n)] = d;
        next.push_back(n);
      }
    }
    std::vector<int> way;
    if (stage < 0 || stage >= count || cameFrom[static_cast<size_t>(stage)] < 0) return way;
    for (int at = stage; at != map->CurrentNode(); at = cameFrom[static_cast<size_t>(at)]) {
      way.insert(way.begin(), direction[static_cast<size_t>(at)]);
    }
    return way;
  }
  // The arrow keys along that way, each move waited for.
  void WalkTo(int stage) {
    ASSERT_TRUE(Wait([&] { return MapWaits(); }, 900)) << "the stage map takes keys";
    static constexpr std::array<int, princessselect::kDirections> kKeys = {
        compat::input::kVkLeft, compat::input::kVkRight, compat::input::kVkUp, compat::input::kVkDown};
    const std::vector<int> moves = WayTo(stage);
    ASSERT_FALSE(moves.empty() && Map()->CurrentNode() != stage) << "no way on the map to stage " << stage;
    for (int direction : moves) {
      const int from = Map()->CurrentNode();
      Tap(kKeys[static_cast<size_t>(direction)]);
      ASSERT_TRUE(Wait([&] { return Map()->CurrentNode() != from; }, 60)) << "a move from " << from;
    }
    ASSERT_EQ(Map()->CurrentNode(), stage) << "the keys reach the stage";
  }

  CPrincessNaming* Naming() const {
    const CPrincessEntry* entry = SubScene<CPrincessEntry>();
    return entry != nullptr ? entry->Naming() : nullptr;
  }
  CPrincessOpening* Opening() const { return SubScene<CPrincessOpening>(); }
  bool OpeningWaits() const {
    CPrincessOpening* opening = Opening();
    return opening != nullptr && opening->Scripts().Control().keyWait && Idle();
  }
};

}  // namespace princessplay
