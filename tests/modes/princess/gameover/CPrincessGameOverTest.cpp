// Tests of the princess game over: the backdrop, the wait and the decide that open the choice, and the answers that retry the stage or go to the stage select.
#include "modes/princess/gameover/CPrincessGameOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modes/princess/ui/CPrincessUI.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/princess/gameover/PrincessEndScenesFixture.h"

namespace princess_game_over_test {
namespace {

class PrincessGameOverScene : public princessendtest::PrincessEndScenesFixture {
 protected:

  // A scene started as its layer starts it, with every key up and the
  // requests of its start cleared.
  void Start(CPrincessGameOver& scene) {
    for (int vk : {kDecideVk, kUpVk, kDownVk}) Key(vk, false);
    ReadInput();
    scene.Init(0, "");
    ClearRequests();
  }
  // Updates without input until the choice is open, at most the limit.
  int UpdatesUntilTheChoice(CPrincessGameOver& scene, int limit) {
    for (int n = 1; n <= limit; ++n) {
      SceneFrame(scene);
      if (scene.DialogOpened()) return n;
    }
    return -1;
  }
  static bool ChoiceUp() { return !IsUIWindowClosed(CPrincessGameOver::kDialogDesign); }
};

class PrincessGameOverTest : public PrincessGameOverScene {
 protected:
  PrincessGameOverTest() { LoadTables(); }
};

// Data without the mode's designs: each missing design is named in the log,
// the scene still waits and opens its (empty) choice, and nothing breaks.
TEST_F(PrincessGameOverScene, WithoutItsDesignsTheSceneSaysSoAndKeepsGoing) {
  LoadTables(true, true, false);
  CPrincessGameOver scene;
  Start(scene);
  EXPECT_EQ(UpdatesUntilTheChoice(scene, 250), 200);
  const std::vector<std::string> lines = log_.Lines();
  for (const char* design : {CPrincessGameOver::kBackdropDesign, CPrincessGameOver::kDialogDesign}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(design) != std::string::npos; }))
        << design;
  }
  for (int i = 0; i < 10; ++i) SceneFrame(scene, {kDecideVk});
  EXPECT_EQ(Requests(), (std::vector<int>{0, 0, 0, 0}));
  scene.Exit();
}

TEST_F(PrincessGameOverTest, TheBackdropIsUpAtOnceAndWithoutInputTheChoiceComesOnThe200thUpdate) {
  CPrincessGameOver scene;
  Start(scene);
  EXPECT_FALSE(IsUIWindowClosed(CPrincessGameOver::kBackdropDesign));
  EXPECT_EQ(UpdatesUntilTheChoice(scene, 199), -1);
  EXPECT_EQ(scene.WaitedFrames(), 199);
  EXPECT_FALSE(ChoiceUp());
  SceneFrame(scene);
  EXPECT_TRUE(scene.DialogOpened()) << "the 200th update";
  EXPECT_TRUE(ChoiceUp());
  ASSERT_NE(scene.Window(), nullptr);
  EXPECT_STREQ(scene.Window()->DesignName(), CPrincessGameOver::kDialogDesign);
  for (int i = 0; i < 50; ++i) SceneFrame(scene);
  EXPECT_EQ(scene.WaitedFrames(), 200) << "the counter stops once the choice is up";
  EXPECT_EQ(Requests(), (std::vector<int>{0, 0, 0, 0})) << "waiting asks for nothing";
}

TEST_F(PrincessGameOverTest, DecideOpensTheChoiceAtOnceWithoutAnsweringIt) {
  for (int waited : {0, 1, 150}) {
    SCOPED_TRACE(waited);
    CPrincessGameOver scene;
    Start(scene);
    for (int i = 0; i < waited; ++i) SceneFrame(scene);
    SceneFrame(scene, {kDecideVk});
    EXPECT_TRUE(scene.DialogOpened());
    EXPECT_EQ(scene.WaitedFrames(), waited) << "the press is not counted";
    SceneFrame(scene, {kDecideVk});  // still held: not a new press
    SceneFrame(scene);
    EXPECT_TRUE(ChoiceUp());
    EXPECT_EQ(Requests(), (std::vector<int>{0, 0, 0, 0})) << "the press that opens the choice answers nothing";
    scene.SetWindow(nullptr);
    Frame();
  }
}

TEST_F(PrincessGameOverTest, RetryAndTheStageSelectLeaveAndAnyOtherAnswerKeepsTheChoice) {
  struct Case {
    int32_t value;
    bool answered;
    std::vector<int> requests;  // layers 1 to 4
  } cases[] = {{CPrincessGameOver::kRetry, true, {0, 70, 1, 1}},
               {CPrincessGameOver::kStageSelect, true, {0, 69, 1, 1}},
               {-1, false, {0, 0, 0, 0}},
               {0, false, {0, 0, 0, 0}},
               {3, false, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CPrincessGameOver scene;
    Start(scene);
    SceneFrame(scene, {kDecideVk});
    ASSERT_TRUE(scene.DialogOpened());
    EXPECT_EQ(scene.Answer(c.value), c.answered);
    EXPECT_EQ(Requests(), c.requests);
    EXPECT_EQ(scene.Window() == nullptr, c.answered) << "an answer closes and forgets the choice";
    Frame();
    EXPECT_EQ(ChoiceUp(), !c.answered);
    scene.SetWindow(nullptr);
    Frame();
    ClearRequests();
  }
}

TEST_F(PrincessGameOverTest, TheKeysChooseAmongTheAnswersFromTheGreyPrompt) {
  struct Case {
    std::vector<int> moves;
    int battleOrSelect;  // layer 2's request; 0 while the choice stays open
  } cases[] = {{{}, 0}, {{kDownVk}, 69}, {{kUpVk}, 70}, {{kDownVk, kUpVk}, 70}, {{kUpVk, kDownVk}, 69}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves.size());
    CPrincessGameOver scene;
    Start(scene);
    SceneTap(scene, kDecideVk);
    for (int vk : c.moves) SceneTap(scene, vk);
    SceneTap(scene, kDecideVk);
    EXPECT_EQ(Layer(2).requestedSceneId, c.battleOrSelect);
    EXPECT_EQ(scene.Window() != nullptr, c.battleOrSelect == 0) << "decide on the prompt answers nothing";
    scene.SetWindow(nullptr);
    Frame();
    ClearRequests();
  }
}

TEST_F(PrincessGameOverTest, ExitTakesTheBackdropDownAndFadesToBlack) {
  CPrincessGameOver scene;
  Start(scene);
  Frame();
  CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0);
  scene.Exit();
  Frame();
  EXPECT_TRUE(IsUIWindowClosed(CPrincessGameOver::kBackdropDesign));
  EXPECT_TRUE(CPostSeq::FadeRunning());
}

}  // namespace
}  // namespace princess_game_over_test
