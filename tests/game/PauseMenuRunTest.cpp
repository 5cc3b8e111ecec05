// The pause menu in the running game on the sample data: Enter pauses the field, the menu and its question come up, and a retry starts the stage again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/menu/SelectYesNoMenu.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/game/HeroQuestRun.h"

namespace {

// Drives one quest from its opening talk through pause and retry, using key presses only. The
// running state is first proved by a combined condition on the quest root and the field scene,
// then the timer and the count of scenes asked on layer 2 are kept as baselines. The checks after
// the retry compare against these, so both must be taken before the reset.
constexpr int kDown = 40;
constexpr int kUp = 38;

class PauseMenuRun : public heroquestrun::HeroQuestRunTest {
 protected:
  // Press and release each get a frame of their own, so repeated taps of one key count as separate
  // presses.
  static void Tap(hgtest::HeadlessGame& game, int key) {
    game.Input().SetKey(key, true);
    game.Frames(1);
    game.Input().SetKey(key, false);
    game.Frames(1);
  }
};

TEST_F(PauseMenuRun, EnterPausesTheFieldAndARetryStartsTheStageAgain) {
  hgtest::HeadlessGame game(Options());
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
  // Looks the scene up on each call, because the retry asks for a new one; the result is null
  // while another scene is on layer 2.
  auto field = [&] { return dynamic_cast<CDoriField*>(game.State()->seqManager->SceneOf(2)); };
  const auto playing = [&] {
    CDoriZemra* root = FindRoot();
    return root != nullptr && field() != nullptr && root->QuestFlagOn(CDoriZemra::kPauseAllowed) &&
           root->State().questState == CDoriZemra::kQuestPlaying && !root->IsEventRunning();
  };
  // The stage's opening talk goes on with decide.
  ASSERT_TRUE(RunPressing(game, playing, 3000, 30)) << "the stage's field is played";
  game.Frames(30);
  ASSERT_TRUE(playing());
  CDoriZemra& root = *FindRoot();
  const int remainBefore = root.QuestTimer().GetRemain();
  // Some time must have run off already, or the final comparison could not tell a fresh timer from
  // an untouched one.
  ASSERT_LT(remainBefore, root.QuestTimer().limit);

  Tap(game, compat::input::kVkReturn);
  ASSERT_NE(root.pauseMenu, nullptr) << "the menu came the frame after the key";
  const auto atRest = [](const SlideInfoBase* panel) {
    return [panel] { return panel->slideState == SlideInfoBase::kOpen; };
  };
  // Keys wait until the panel has finished sliding open.
  ASSERT_TRUE(game.RunUntil(atRest(root.pauseMenu), 20));
  for (int row = 0; row < 4; ++row) Tap(game, kDown);
  ASSERT_EQ(root.pauseMenu->EntryAt(root.pauseMenu->cursor), GamePauseMenu::kRetry);
  Tap(game, kDecide);
  ASSERT_NE(root.pauseMenu->Question(), nullptr);
  ASSERT_TRUE(game.RunUntil(atRest(root.pauseMenu->Question()), 20));
  Tap(game, kUp);
  Tap(game, kDecide);

  // Counted before the wait for the reset, so the retry must add exactly one request.
  const size_t before = ScenesAsked(*recorder, 2).size();
  ASSERT_TRUE(game.RunUntil([&] { return root.pauseMenu == nullptr; }, 60)) << "the fade ended and the quest reset";
  const auto fieldAgain = [&] {
    return field() != nullptr && root.State().questState == CDoriZemra::kQuestPlaying;
  };
  ASSERT_TRUE(game.RunUntil(fieldAgain, 60));
  EXPECT_EQ(field()->requestInt, 8) << "the field starts again for a retry";
  const std::vector<int> scenes = ScenesAsked(*recorder, 2);
  ASSERT_EQ(scenes.size(), before + 1);
  EXPECT_EQ(scenes.back(), kDoriFieldSceneId);
  EXPECT_GT(root.QuestTimer().GetRemain(), remainBefore) << "the quest timer starts afresh";
}

}  // namespace
