// Hero quest runs on the sample data: a new player's naming, autosave and stage 0; the stage list and the total result on a save with three stages cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/dori/ending/CDoriTotalResult.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/naming/CDoriNaming.h"
#include "modes/dori/naming/CDoriStageSelect.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SceneRecorder.h"

namespace {

class HeroNamingRun : public heroquestrun::HeroQuestRunTest {
 protected:
  // The key down for one frame, then up for two.
  static void Tap(hgtest::HeadlessGame& game, int key) {
    game.Input().SetKey(key, true);
    game.Frames(1);
    game.Input().SetKey(key, false);
    // Two frames up let the key pass through released and back to up, so another tap of the same
    // key counts as a new press and not as one held on.
    game.Frames(2);
  }
};

TEST_F(HeroNamingRun, ANewPlayerNamesTheHeroSavesAndEntersStageZero) {
  hgtest::HeadlessGame game(Options(false));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.loadSave = false}));
  // The scene alone is not enough: the taps begin only when layer 2 holds the naming scene and the
  // fade over it has ended.
  const auto keyboardShown = [&] {
    return scenes::LayerHolds(2, CDoriNaming::kSceneId) && !CPostSeq::FadeRunning();
  };
  ASSERT_TRUE(game.RunUntil(keyboardShown, 600));
  EXPECT_EQ(game.SaveBlock()->doriPlayed, 0);
  // The length is bounded by the field's size, so a name that fills the whole field without a
  // terminator is still read correctly.
  const std::string before(game.SaveBlock()->doriName, strnlen(game.SaveBlock()->doriName, SaveData::kNameSize));

  // The order of the four taps matters. The first C types a character, while the same key after
  // Return and Right finishes the naming; from then on the test only waits.
  Tap(game, 'C');  // a character from the grid
  Tap(game, compat::input::kVkReturn);
  Tap(game, compat::input::kVkRight);
  Tap(game, 'C');
  ASSERT_TRUE(game.RunUntil([&] { return scenes::LayerHolds(2, kDoriFieldSceneId); }, 1200))
      << "the autosave ends and the field opens";
  // The autosave does not show up in this list because it is asked for on layer 3, which is
  // searched separately below.
  EXPECT_EQ(ScenesAsked(*recorder, 2), (std::vector<int>{CDoriZemra::kLoadSceneId, CDoriNaming::kSceneId,
                                                        kDoriFieldSceneId}));
  const std::vector<int> overlay = ScenesAsked(*recorder, 3);
  // The overlay layer is searched for the autosave and not compared as a whole, so other scenes
  // asked for there do not fail the test.
  EXPECT_NE(std::find(overlay.begin(), overlay.end(), CDoriNaming::kAutoSaveSceneId), overlay.end());
  const SaveData& save = *game.SaveBlock();
  EXPECT_EQ(save.doriPlayed, 1);
  const std::string after(save.doriName, strnlen(save.doriName, SaveData::kNameSize));
  // The one character typed takes two bytes, so the length in bytes grows by 2. It is added at the
  // end, and the default name stays in front of it.
  EXPECT_EQ(after.size(), before.size() + 2) << "the name with the character typed is the hero's";
  EXPECT_EQ(after.substr(0, before.size()), before);
  ASSERT_NE(FindRoot(), nullptr);
  EXPECT_EQ(FindRoot()->CurrentStage(), 0);
  EXPECT_TRUE(FindRoot()->QuestFlagOn(CDoriZemra::kPauseAllowed)) << "the pause comes back with the field";
}

// A player with the first three stages cleared: the stage list starts the
// third stage, and the total result grades the run from the saved grades
// with the sample's total row.
TEST_F(HeroNamingRun, TheStageListAndTheTotalResultOnAClearedSave) {
  hgtest::HeadlessOptions options = Options(false);
  options.cloudSave = hgtest::SampleSave(hgtest::SampleSaveKind::Cleared);
  hgtest::HeadlessGame game(options);
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {}));
  // A returning player lands on the world map.
  ASSERT_TRUE(game.RunUntil([&] { return scenes::LayerHolds(2, CDoriNewStageSelect::kSceneId); }, 1200));

  // The returned lambda outlives this call, so it captures the scene id by value; a reference to
  // the parameter would dangle by the time RunUntil uses it.
  const auto settled = [&](int sceneId) {
    return [sceneId] { return scenes::LayerHolds(2, sceneId) && !CPostSeq::FadeRunning(); };
  };
  scenes::RequestSubScene(CDoriStageSelect::kSceneId);
  ASSERT_TRUE(game.RunUntil(settled(CDoriStageSelect::kSceneId), 120));
  // Stages count from 0, so two steps down from the top row reach the third stage, number 2, which
  // both the root and the saved map cursor must show.
  Tap(game, compat::input::kVkDown);
  Tap(game, compat::input::kVkDown);
  Tap(game, 'C');
  ASSERT_TRUE(game.RunUntil([&] { return scenes::LayerHolds(2, kDoriFieldSceneId); }, 120));
  ASSERT_NE(FindRoot(), nullptr);
  EXPECT_EQ(FindRoot()->CurrentStage(), 2);
  EXPECT_EQ(game.SaveBlock()->worldMapCursor, 2);

  scenes::RequestSubScene(CDoriTotalResult::kSceneId);
  ASSERT_TRUE(game.RunUntil(settled(CDoriTotalResult::kSceneId), 240));
  const auto* total = dynamic_cast<CDoriTotalResult*>(game.State()->seqManager->Layer(2).scene);
  // The cast gives null if layer 2 holds another class of scene, so it has to be checked before
  // the grade is read.
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->Grade(), 1) << "grades 3, 2 and 4 over 61 stages";
  EXPECT_STREQ(total->Title(), "Traveller");
  EXPECT_EQ(game.SaveBlock()->bestTotalGrade[0], 1);
  EXPECT_EQ(game.SaveBlock()->stages[2].normalClear, -1);
  // The count is read once the result screen has settled, so only a rise caused by the key press
  // is measured. The best grade, by contrast, is already stored before that press.
  const int completions = game.SaveBlock()->doriClearCnt;
  Tap(game, 'C');
  EXPECT_EQ(game.SaveBlock()->doriClearCnt, completions + 1);
  EXPECT_TRUE(game.RunUntil([&] { return scenes::LayerHolds(2, CDoriTotalResult::kStatsSceneId); }, 120));
}

}  // namespace
