// The start of a hero quest run on the sample data: the game up, the title's cloud save loaded, the scenes recorded and the quest root entered.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "compat/d3d9/RenderBackend.h"
#include "compat/win32/FileRead.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/DoriPlaceholderScenes.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneBindings.h"
#include "tests/support/SceneRecorder.h"

namespace heroquestrun {

// A map tile's side in pixels.
inline constexpr int kTile = 64;

// Reads run synchronously so a run's frames are the same each time; the mode
// data and the scene bindings a run leaves behind are forgotten afterwards.
class HeroQuestRunTest : public ::testing::Test {
 protected:
  HeroQuestRunTest() : previousReads_(compat::GetOverlappedMode()) {
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  }
  ~HeroQuestRunTest() override {
    ForgetLoadedMode();
    hgtest::ForgetSceneBindings();
    compat::SetOverlappedMode(previousReads_);
  }

  static void ForgetLoadedMode() {
    g_loadedMode = kLoadedNone;
    g_modeDataLoadedOnce = false;
  }

  // No pictures; a returning player's cloud save when asked for.
  static hgtest::HeadlessOptions Options(bool returning = true) {
    hgtest::HeadlessOptions options;
    options.pixels = false;
    if (returning) options.cloudSave = hgtest::SampleSave(hgtest::SampleSaveKind::Returning);
    return options;
  }
  // A returning player's run drawn on the renderer, textures built.
  static hgtest::HeadlessOptions DrawnOptions(compat::d3d9::RendererKind renderer) {
    hgtest::HeadlessOptions options = Options();
    options.pixels = true;
    options.renderer = renderer;
    return options;
  }

  // The decide key of the default layout; in a town it is also the second entry's.
  static constexpr int kDecide = 'C';

  // Runs frames with decide pressed every period frames (never at 0) and the
  // held keys down, until done holds; all those keys up afterwards.
  static bool RunPressing(hgtest::HeadlessGame& game, const std::function<bool()>& done, int maxFrames, int period,
                          const std::vector<int>& held = {}) {
    int frame = 0;
    const bool reached = game.RunUntil(
        [&] {
          if (done()) return true;
          game.Input().SetKey(kDecide, period > 0 && ++frame % period == 0);
          for (int key : held) game.Input().SetKey(key, true);
          return false;
        },
        maxFrames);
    game.Input().SetKey(kDecide, false);
    for (int key : held) game.Input().SetKey(key, false);
    return reached;
  }

  // The title loads the cloud save once decide is pressed now and then.
  static bool LoadCloudSave(hgtest::HeadlessGame& game) {
    return RunPressing(game, [&] { return game.SaveBlock()->doriPlayed != 0; }, 3000, 20);
  }

  // The hero mode's root takes layer 1 over the real world map, and the
  // real field or its stand-in.
  static void EnterHeroMode(hgtest::HeadlessGame& game, int gameMode, bool realField) {
    if (!realField) hgtest::RegisterDoriPlaceholderScenes();
    game.State()->gameMode = gameMode;
    game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  }

  // How a run starts: the title loads the cloud save first (a returning
  // player), and the field is the real one or a stand-in.
  struct QuestStart {
    bool loadSave = true;
    int gameMode = Global::kModeHero;
    bool realField = false;
  };
  // Starts the game, lets the title load the cloud save, records the scenes
  // from then on into recorder (declared after the game, so it goes first)
  // and enters the hero mode; no frame of the quest has run yet.
  static testing::AssertionResult StartQuest(hgtest::HeadlessGame& game,
                                             std::unique_ptr<hgtest::SceneRecorder>& recorder, const QuestStart& start) {
    if (!game.Start()) return testing::AssertionFailure() << "the game did not start";
    if (start.loadSave && !LoadCloudSave(game)) {
      return testing::AssertionFailure() << "the title did not load the cloud save";
    }
    recorder = std::make_unique<hgtest::SceneRecorder>(*game.State()->seqManager);
    EnterHeroMode(game, start.gameMode, start.realField);
    return testing::AssertionSuccess();
  }

  // The scenes a layer was asked for, in order.
  static std::vector<int> ScenesAsked(const hgtest::SceneRecorder& recorder, int layer) {
    std::vector<int> ids;
    for (const hgtest::SceneCreation& creation : recorder.Creations()) {
      if (creation.layer == layer && creation.sceneId != kSceneEmpty) ids.push_back(creation.sceneId);
    }
    return ids;
  }

  static CDoriZemra* FindRoot() { return dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find()); }

  // The id of the scene a layer runs; 0 while it runs none.
  static int SceneOn(const hgtest::HeadlessGame& game, int layer) {
    return game.State()->seqManager->SceneOf(layer) != nullptr ? game.Layers()[layer].currentSceneId : 0;
  }
  // The quest's sub-scene on layer 2 when it is of that class, else null.
  template <class Scene>
  static Scene* SubSceneOf(const hgtest::HeadlessGame& game) {
    return dynamic_cast<Scene*>(game.State()->seqManager->SceneOf(2));
  }
  // The world map with its fade over, taking the player's keys.
  static bool MapTakesKeys(const hgtest::HeadlessGame& game) {
    const CDoriNewStageSelect* map = SubSceneOf<CDoriNewStageSelect>(game);
    return map != nullptr && !CPostSeq::FadeRunning() && map->Mode() == CDoriNewStageSelect::kMapControl;
  }
  // The field taking the player's keys: the quest plays, no event, menu or fade.
  static bool FieldTakesKeys(const hgtest::HeadlessGame& game) {
    CDoriZemra* root = FindRoot();
    return root != nullptr && SubSceneOf<CDoriField>(game) != nullptr && root->QuestFlagOn(CDoriZemra::kPauseAllowed) &&
           root->State().questState == CDoriZemra::kQuestPlaying && !root->IsEventRunning() && !CPostSeq::FadeRunning();
  }

  compat::OverlappedMode previousReads_;
};

}  // namespace heroquestrun
