// Each stage of the sample quest, started from the world map, is cleared by a player's keys the way its data says: walking its path (through the town on it and the battle on it) or waiting out its timed clear.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compat/d3d9/RenderBackend.h"
#include "compat/input/VirtualKeys.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/input/KeyTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "tests/game/HeroQuestRun.h"
#include "world/chars/CCharDori.h"

namespace {

using heroquestrun::kTile;

// How the sample's quest stages are cleared (their field's path, as the
// sample data lays it out): along the start row to the clear column, then
// along it to the clear tile; or by waiting.
struct QuestStage {
  int32_t id;
  int clearX;
  int clearY;
  bool timed;
};
constexpr QuestStage kQuest[] = {
    {0, 13, 9, false}, {1, 13, 2, false}, {2, 12, 8, false}, {3, 13, 6, true}, {4, 12, 2, false}, {5, 13, 3, false},
};

class SampleQuestPlay : public heroquestrun::HeroQuestRunTest {
 protected:
  ~SampleQuestPlay() override {
    recorder_.reset();
    game_.Shutdown();
  }

  CDoriTown* Town() { return dynamic_cast<CDoriTown*>(game_.State()->seqManager->SceneOf(2)); }
  static CCharDori* Hero() {
    CDoriZemra* root = FindRoot();
    return root != nullptr ? root->State().ownHero : nullptr;
  }
  void Release() {
    for (int key : {compat::input::kVkLeft, compat::input::kVkRight, compat::input::kVkUp, compat::input::kVkDown}) {
      game_.Input().SetKey(key, false);
    }
  }

  // A returning player with the stage opened and the map's cursor on it:
  // decide opens the ready panel and starts the stage; the opening talk is
  // pressed through until the field runs quietly.
  testing::AssertionResult EnterStage(int32_t stage) {
    if (!game_.Start()) return testing::AssertionFailure() << "the game did not start";
    if (!LoadCloudSave(game_)) return testing::AssertionFailure() << "no cloud save";
    SaveData& save = game_.State()->Progress();
    save.stages[stage].equipmentMarker = -1;
    save.worldMapCursor = stage;
    recorder_ = std::make_unique<hgtest::SceneRecorder>(*game_.State()->seqManager);
    EnterHeroMode(game_, Global::kModeHero, true);
    const auto quiet = [&] {
      CDoriZemra* root = FindRoot();
      return root != nullptr && root->CurrentStage() == stage && scenes::LayerHolds(2, kDoriFieldSceneId) &&
             !root->IsEventRunning() && Hero() != nullptr;
    };
    if (!RunPressing(game_, quiet, 4000, 30)) return testing::AssertionFailure() << "stage " << stage << " never ran";
    return testing::AssertionSuccess();
  }

  // Leaves a town the way a player does: right along the street to the inn,
  // whose second entry is the way out.
  bool LeaveTown() {
    const int leaveKey = KeyTable()[CDoriTown::kEntryKeys[1]].key;
    const bool atDoor = game_.RunUntil(
        [&] {
          CDoriTown* town = Town();
          if (town == nullptr) return true;
          const bool door = town->View(1).kind == CDoriTown::kEntryLeave;
          game_.Input().SetKey(compat::input::kVkRight, !door);
          return door;
        },
        900);
    game_.Input().SetKey(compat::input::kVkRight, false);
    game_.Input().SetKey(leaveKey, true);
    const bool left = atDoor && game_.RunUntil([&] { return Town() == nullptr; }, 180);
    game_.Input().SetKey(leaveKey, false);
    return left;
  }

  // Holds the arrow towards the target column, then the target row, through
  // towns and battles, until the quest is cleared.
  bool WalkToClear(const QuestStage& stage) {
    int frames = 0;
    while (frames < 6000) {
      CDoriZemra* root = FindRoot();
      if (root == nullptr) return false;
      if (root->questCleared != 0) {
        return true;
      }
      if (Town() != nullptr) {
        Release();
        if (!LeaveTown()) return false;
        continue;
      }
      CCharDori* hero = Hero();
      int key = 0;
      if (hero != nullptr && scenes::LayerHolds(2, kDoriFieldSceneId)) {
        const Vec2 at = hero->GetPos();
        const int x = static_cast<int>(at.x + kTile / 2) / kTile;
        const int y = static_cast<int>(at.y + kTile / 2) / kTile;
        if (x != stage.clearX) {
          key = x < stage.clearX ? compat::input::kVkRight : compat::input::kVkLeft;
        } else if (y != stage.clearY) {
          key = y < stage.clearY ? compat::input::kVkDown : compat::input::kVkUp;
        }
      }  // in a battle the hero walks on into the monsters by itself
      Release();
      if (key != 0) game_.Input().SetKey(key, true);
      game_.Frames(1);
      ++frames;
    }
    return false;
  }

  // Drawn by the software renderer, every frame's pixels skipped (no driver
  // threads for the leak check to trip over at exit): battles measure their
  // actors by their pictures, which a run without a renderer does not load.
  static hgtest::HeadlessOptions RunOptions() {
    hgtest::HeadlessOptions options = DrawnOptions(compat::d3d9::RendererKind::Software);
    options.skipPixels = true;
    return options;
  }

  hgtest::HeadlessGame game_{RunOptions()};
  std::unique_ptr<hgtest::SceneRecorder> recorder_;
};

class SampleQuestStage : public SampleQuestPlay, public testing::WithParamInterface<QuestStage> {};

TEST_P(SampleQuestStage, ClearsByThePlayersKeys) {
  const QuestStage& stage = GetParam();
  ASSERT_TRUE(EnterStage(stage.id));
  if (stage.timed) {
    EXPECT_TRUE(game_.RunUntil([] { return FindRoot() != nullptr && FindRoot()->questCleared != 0; }, 900))
        << "the timed clear";
  } else {
    EXPECT_TRUE(WalkToClear(stage)) << "the path to the clear tile";
  }
  Release();
}

INSTANTIATE_TEST_SUITE_P(Quest, SampleQuestStage, testing::ValuesIn(kQuest),
                         [](const testing::TestParamInfo<QuestStage>& info) {
                           return "Stage" + std::to_string(info.param.id);
                         });

}  // namespace
