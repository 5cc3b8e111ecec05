// Tests of the evil-lord game over on the sample designs: the wait and the early decide, the dialog's two answers, and a design closed without one.
#include "modes/evillord/gameover/CSatanGameOver.h"

#include <gtest/gtest.h>

#include "modes/evillord/root/SatanSceneFlow.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "tests/modes/evillord/root/SatanRootFixture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace {

// Plays the game over one frame at a time on layers that no manager runs. A frame passes input to
// the scene and then updates the designs, and the outcome is read from the requests on layers 2 to
// 4 and from the fade. The design list has to be loaded before Start, because Start hands the
// scene the name of a design from it.
class SatanGameOverTest : public satanroottest::SatanRootFixture {
 protected:
  SatanGameOverTest() {
    GlobalTables({{"LIST_UI_DESIGN", hgtools::UIDesignListWriter().Add(hgtools::kSampleSatanRootDesignFile).Bytes()},
                  {"UI_SatanRoot", hgtools::SampleSatanRootDesigns()}});
    global_->LoadUIDesignList();
    Start();
  }

  // A game over on fresh layers, with no design left open.
  void Start() {
    // Start also runs again in the middle of a test, so windows left from the round before are
    // closed, and the managers updated once, before the new layers and scene are made.
    ForceCloseAllUIWindows();
    UpdateUIManagers();
    AddLayers();
    // The battle asks for the game over this way; the layers own the scene.
    scene_ = new CSatanGameOver();
    Layer(2).scene = scene_;
    Layer(2).currentSceneId = CSatanGameOver::kSceneId;
    scene_->Init(1, CSatanGameOver::kControlDesign);
    StopFade();
  }

  // One frame: input, the scene, then the designs as the fade layer runs them.
  void Frame() override {
    ReadInput();
    scene_->Update();
    global_->drawMgr->Flush();
    // The dialog is expected in the same frame as the step that opens it, so the designs are
    // updated after the scene.
    UpdateUIManagers();
  }

  CSatanGameOver* scene_ = nullptr;
};

TEST_F(SatanGameOverTest, WithoutInputTheDesignStepsOnByItselfOnIts201stFrame) {
  ASSERT_TRUE(scene_->Opened() || FindUIWindow(CSatanGameOver::kControlDesign) != nullptr);
  // These frames use up the wait without a step; only the one after them makes it. Five more
  // frames must then leave the count at kWaitFrames + 1.
  Frames(CSatanGameOver::kWaitFrames);
  EXPECT_EQ(scene_->StepCounter(), 0);
  EXPECT_EQ(FindUIWindow(CSatanGameOver::kDialogDesign), nullptr);
  Frame();
  EXPECT_EQ(scene_->StepCounter(), 1);
  EXPECT_NE(FindUIWindow(CSatanGameOver::kDialogDesign), nullptr) << "the step opens the dialog";
  Frames(5);
  EXPECT_EQ(scene_->Frames(), CSatanGameOver::kWaitFrames + 1) << "the count stops once the design has stepped";
}

TEST_F(SatanGameOverTest, DecideStepsAtOnceAndTheCountStops) {
  Frames(5);
  Tap(logical_key::kDecide);
  EXPECT_EQ(scene_->StepCounter(), 1);
  // Five frames and the two of Tap make seven, so the count stays below 10 if it stopped at the
  // step. Had it gone on, this second full wait would carry it far past that.
  Frames(CSatanGameOver::kWaitFrames);
  EXPECT_EQ(scene_->StepCounter(), 1);
  EXPECT_LT(scene_->Frames(), 10);
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the dialog's decide is a press of its own";
}

TEST_F(SatanGameOverTest, YesRetriesTheBattleAndNoReturnsToTheStageSelectFromWhite) {
  struct Case {
    bool moveToNo;
    int scene;
    int fade;
  } cases[] = {{false, satanflow::kBattleSceneId, CPostSeq::kFadeNone},
               {true, satanflow::kStageSelectSceneId, CPostSeq::kFadeIn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Start();
    Frames(2);
    Tap(logical_key::kDecide);
    ASSERT_NE(FindUIWindow(CSatanGameOver::kDialogDesign), nullptr);
    // The dialog opens on "Yes", so a single step down reaches "No".
    if (c.moveToNo) Tap(logical_key::kDown);
    Tap(logical_key::kDecide);
    EXPECT_EQ(scene_->StageSelectChosen(), c.moveToNo);
    // Ending any fade at once lets the request be expected within the two frames that follow.
    StopFade();
    Frames(2);
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(FadeLayer()->fadeType, c.fade);
    if (c.moveToNo) {
      // The mask leaves out the top byte, so only the 24 colour bits are compared.
      EXPECT_EQ(FadeLayer()->targetColour & 0xFFFFFFu, satanflow::kWhite & 0xFFFFFFu) << "from white";
    }
  }
}

TEST_F(SatanGameOverTest, ADesignClosedWithoutAChoiceRetriesTheBattle) {
  Frames(3);
  // Closing the windows gives no answer, so StageSelectChosen keeps its false, and false leads to
  // the battle.
  CloseAllUIWindows();
  Frames(2);
  EXPECT_EQ(Layer(2).requestedSceneId, satanflow::kBattleSceneId);
  EXPECT_FALSE(scene_->StageSelectChosen());
}

}  // namespace
