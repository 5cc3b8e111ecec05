// Tests of the game over: its rows by game mode, the wrapping cursor, and where retrying and giving up lead.
#include "modes/dori/gameover/CDoriGameOver.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using testkeys::kDecide;
using testkeys::kDown;
using testkeys::kUp;

// Each test builds a game over on a seated quest root, steps it with Start, Press and Choose, then
// reads which scenes the layers were asked for and what became of the quest state. The scene is
// held back twice by a fade, once on opening and once on leaving, and StopFade ends each wait.
// scene_ is null until Start has run, so Start comes before any frame or key.
class GameOverTest : public roottest::PlayedSceneFixture {
 protected:
  GameOverTest() {
    root_ = SeatRoot(CDoriGameOver::kSceneId);
    // A quiet scene stands in under the world map's id for the length of a test; the destructor
    // takes it out again so that the next test registers afresh.
    RegisterSceneClass<servicestest::QuietScene>(CDoriZemra::kWorldMapSceneId);
  }
  ~GameOverTest() override { UnregisterSceneClass(CDoriZemra::kWorldMapSceneId); }

  CSeqSkeleton& PlayedScene() override { return *scene_; }
  static void StopFade() { CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0); }

  // A game over of the game mode, past its opening fade.
  void Start(int gameMode) {
    global_->gameMode = gameMode;
    // Some tests call Start once per game mode on the same root. Without this clearing, the title
    // request left on layer 1 by mode 1 would let mode 2 pass without asking for anything.
    for (int layer : {2, 3, 4}) Layer(layer).requestedSceneId = 0;
    Layer(1).requestedSceneId = 0;
    scene_ = std::make_unique<CDoriGameOver>();
    scene_->Init(0, "");
    Frame();
    ASSERT_EQ(scene_->CurrentStep(), CDoriGameOver::kWaitFadeIn) << "waits for the fade from black";
    StopFade();
    Frame();
    ASSERT_EQ(scene_->CurrentStep(), CDoriGameOver::kMenu);
  }
  // A press lasts two frames, one down and one up, so that two presses of the same key in a row
  // count as two.
  void Press(int logical) {
    Hold({logical});
    Frame();
    Hold({logical}, false);
    Frame();
  }
  // Decide on the row, then the fade to black runs out.
  void Choose(int row) {
    // There are two rows and a new scene starts on row 0, so one step down is enough to reach row
    // 1.
    if (row != scene_->Cursor()) Press(kDown);
    ASSERT_EQ(scene_->Cursor(), row);
    Press(kDecide);
    ASSERT_EQ(scene_->CurrentStep(), CDoriGameOver::kLeaving);
    // The release frame inside Press has already passed in kLeaving; this further frame shows that
    // the fade, not a frame count, holds the scene back.
    Frame();
    EXPECT_EQ(scene_->CurrentStep(), CDoriGameOver::kLeaving) << "leaves only once the fade has ended";
    StopFade();
    Frame();
    ASSERT_EQ(scene_->CurrentStep(), CDoriGameOver::kDone);
  }

  std::unique_ptr<CDoriGameOver> scene_;
};

TEST_F(GameOverTest, TheSecondRowAndThePictureFollowTheGameMode) {
  // Picture and second row are chosen separately: modes 4 and 5 lead to the title like 1 and 3,
  // yet keep the hero's picture that mode 0 shows.
  struct Case {
    int gameMode;
    int32_t text;
    int32_t action;
    std::string pack;
  } cases[] = {{0, 365, CDoriGameOver::kToWorldMap, CDoriGameOver::kHeroPack},
               {1, 4, CDoriGameOver::kToTitle, CDoriGameOver::kGuestPack},
               {3, 4, CDoriGameOver::kToTitle, CDoriGameOver::kGuestPack},
               {4, 4, CDoriGameOver::kToTitle, CDoriGameOver::kHeroPack},
               {5, 4, CDoriGameOver::kToTitle, CDoriGameOver::kHeroPack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameMode);
    Start(c.gameMode);
    EXPECT_EQ(scene_->SecondRowText(), c.text);
    EXPECT_EQ(scene_->GiveUpAction(), c.action);
    EXPECT_EQ(CDoriGameOver::PackFor(c.gameMode), c.pack);
    EXPECT_GT(scene_->WindowWidth(), 128.0f);
  }
}

TEST_F(GameOverTest, TheCursorWrapsBothWays) {
  Start(0);
  Press(kUp);
  EXPECT_EQ(scene_->Cursor(), 1) << "up on the first row";
  Press(kDown);
  EXPECT_EQ(scene_->Cursor(), 0) << "down on the second row";
  Press(kDown);
  EXPECT_EQ(scene_->Cursor(), 1);
  scene_->Draw();
}

TEST_F(GameOverTest, RetryRestartsTheStageInTheFieldWithAResetQuest) {
  Start(0);
  // Set away from kQuestPlay first, so that finding kQuestPlay afterwards proves a reset.
  root_->State().questState = CDoriZemra::kQuestGameOverShown;
  Choose(0);
  // Once the first row is chosen this reads kRetry, no longer the second row's action, which is
  // kToWorldMap in mode 0.
  EXPECT_EQ(scene_->GiveUpAction(), CDoriGameOver::kRetry);
  EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, CDoriGameOver::kFieldRetry);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestPlay) << "the quest was reset";
  EXPECT_EQ(CPostSeq::Current()->fadeType, CPostSeq::kFadeNone) << "the field brings its own fade";
}

TEST_F(GameOverTest, GivingUpLeadsToTheWorldMapInTheHeroQuestAndToTheTitleElsewhere) {
  for (int gameMode : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(gameMode);
    // State and flags are set anew for each mode because mode 0 resets the quest on the shared
    // root; the cleared flags also prove that the reset itself turns kPauseAllowed on.
    root_->State().questState = CDoriZemra::kQuestGameOverShown;
    root_->questFlags = 0;
    Start(gameMode);
    Choose(1);
    if (gameMode == 0) {
      EXPECT_EQ(Layer(2).requestedSceneId, CDoriZemra::kWorldMapSceneId);
      EXPECT_EQ(Layer(1).requestedSceneId, 0);
      EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestPlay) << "the quest was reset";
      EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kPauseAllowed));
    } else {
      EXPECT_EQ(Layer(1).requestedSceneId, CDoriGameOver::kTitleSceneId);
      EXPECT_EQ(Layer(1).requestInt, CDoriGameOver::kToTitle);
      // The title is asked for on layer 1, and the layers above it are emptied in the same step.
      for (int layer : {2, 3, 4}) EXPECT_EQ(Layer(layer).requestedSceneId, kSceneEmpty) << layer;
      EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestGameOverShown) << "the title ends the quest itself";
    }
    EXPECT_EQ(CPostSeq::Current()->fadeType, CPostSeq::kFadeIn) << "a fade in from white";
  }
}

}  // namespace
