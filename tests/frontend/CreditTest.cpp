// Tests of the credits page: the veil around the roll, decide only once the roll has ended, and the page's two ways of running.
#include "frontend/Credit.h"

#include <gtest/gtest.h>

#include "frontend/CreditRoll.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/frontend/StaffrollFixture.h"

namespace {

using stafftest::StaffrollFixture;

class CreditTest : public StaffrollFixture {
 protected:
  void SetUp() override { LoadTables(40); }
  // Rolls with decide held until the roll's end cue.
  void RollToTheEnd(CreditRoll& roll) {
    for (int i = 0; i < 200 && roll.RollStep() == CStaffroll::kStepRolling; ++i) Frames(1, true);
    Frames(1);
  }
};

// The veil comes in over six frames while the roll is held: a step of 0
// moves the lines nothing (and divides by nothing).
TEST_F(CreditTest, TheRollWaitsForTheVeilThenRolls) {
  Credit* page = Start<Credit>(1, 3);
  CreditRoll& roll = page->Roll();
  Frames(1);
  const float held = roll.LineY();
  for (int frame = 2; frame <= 5; ++frame) {
    Frames(1);
    EXPECT_EQ(roll.PageState(), CreditRoll::kVeilIn);
    EXPECT_EQ(roll.Speed(), 0.0f);
  }
  EXPECT_EQ(roll.LineY(), held);
  Frames(1);
  EXPECT_EQ(roll.PageState(), CreditRoll::kRollOn);
  EXPECT_EQ(roll.Veil(), CreditRoll::kVeilMax);
  EXPECT_EQ(roll.Speed(), CStaffroll::kNormalSpeed);
  Frames(3);
  EXPECT_LT(roll.LineY(), held);
  EXPECT_EQ(roll.Guide()->Depth(), CreditRoll::kTextDepth);
  // Neither the picture nor the wallpaper is shown.
  EXPECT_FALSE(FindUIChild(CStaffroll::kRollDesign, CStaffroll::kPictureNode)->IsActive());
  EXPECT_FALSE(FindUIChild(CStaffroll::kRollDesign, CStaffroll::kWallpaperNode)->IsActive());
  EXPECT_EQ(fade_->fadeType, CPostSeq::kFadeNone) << "no fade, no flash";
}

TEST_F(CreditTest, DecideBeforeTheEndOnlyFastForwardsAndAfterItLetsTheVeilOut) {
  Credit* page = Start<Credit>(1, 3);
  CreditRoll& roll = page->Roll();
  Frames(8);
  PressDecide();
  EXPECT_EQ(roll.PageState(), CreditRoll::kRollOn);
  RollToTheEnd(roll);
  ASSERT_EQ(roll.RollStep(), CStaffroll::kStepWaitDecide);
  EXPECT_EQ(roll.Guide()->GetKind(), CStaffroll::kGuideContinue);
  PressDecide();  // the veil leaves over six frames from the press on
  EXPECT_EQ(roll.PageState(), CreditRoll::kVeilOut);
  Frames(3);
  EXPECT_FALSE(page->IsFinished());
  Frames(1);
  EXPECT_TRUE(page->IsFinished());
  EXPECT_FALSE(page->IsSaving());
  // Embedded, it asks for no scene.
  EXPECT_EQ(Layer(3).requestedSceneId, 0);
  EXPECT_EQ(Layer(4).requestedSceneId, 0);
  page->Exit();
  Frames(1);
  EXPECT_TRUE(IsUIWindowClosed(CStaffroll::kControlDesign));
}

TEST_F(CreditTest, AsASceneItEmptiesTheOverlayLayers) {
  Credit* page = Start<Credit>(0, 3);
  Frames(8);
  RollToTheEnd(page->Roll());
  PressDecide();
  Frames(6);
  EXPECT_TRUE(page->IsFinished());
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
}

TEST_F(CreditTest, AnEmbeddedPageDeletedWhileOpenClosesItsDesign) {
  auto* page = new Credit(1);
  scene_ = page;
  page->Init(0, "");
  Frames(3);
  EXPECT_FALSE(IsUIWindowClosed(CStaffroll::kControlDesign));
  delete page;
  scene_ = nullptr;
  Frame();
  EXPECT_TRUE(IsUIWindowClosed(CStaffroll::kControlDesign));
}

}  // namespace
