// The staff roll and the credits in the running game on the sample data: reached by their scene ids through the real start-up.
#include <gtest/gtest.h>

#include "compat/win32/FileRead.h"
#include "frontend/CStaffroll.h"
#include "frontend/Credit.h"
#include "frontend/CreditRoll.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/support/InGameFixture.h"
#include "world/chars/DoriPorts.h"

namespace {

class StaffrollInGame : public hgtest::InGameFixture {};

// An extra hero mode's quest ends on its logo, with no records, at the result scene.
TEST_F(StaffrollInGame, TheRollOfAnExtraModeShowsItsLogoAndMovesOnToTheResult) {
  game_->State()->gameMode = CStaffroll::kModeFirstExtra;
  StartHeroRoot();
  Layer(2).SetNextSeq(0, CStaffroll::kSceneId, "");
  game_->Frames(2);
  auto* roll = SceneOn<CStaffroll>(2);
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->RowCount(), 35);  // the sample staff table
  auto* picture = dynamic_cast<CUITex*>(FindUIChild(CStaffroll::kRollDesign, CStaffroll::kPictureNode));
  ASSERT_NE(picture, nullptr);
  int index = -1;
  ASSERT_NE(CWin32Graphics::Instance()->FindCatEntry(CStaffroll::kExtraLogoSlot, "0_256", &index), nullptr);
  EXPECT_EQ(picture->TextureId(), MakeSubTextureId(CStaffroll::kExtraLogoSlot, index));
  EXPECT_EQ(picture->Dest().width, 512.0f);
  EXPECT_EQ(picture->GetDrawPosition().x, (1280.0f - 512.0f) / 2.0f);

  game_->Input().SetKey(kDecideVk, true);
  ASSERT_TRUE(RunUntil([&] { return roll->RollStep() == CStaffroll::kStepWaitDecide; }, 300));
  game_->Input().SetKey(kDecideVk, false);
  game_->Frames(40);  // the white fades away
  PressDecide();
  ASSERT_TRUE(RunUntil([&] { return Layer(2).currentSceneId != CStaffroll::kSceneId; }, 120));
  // The result scene is not built yet: the request leaves layer 2 empty.
  EXPECT_EQ(Layer(2).currentSceneId, CStaffroll::kResultSceneId);
  EXPECT_EQ(game_->State()->eventFlags->Test(91), false);
}

TEST_F(StaffrollInGame, TheCreditsRunAsTheirOwnSceneOnTheOverlayLayer) {
  // From the hero mode's menus; the title's scenes are gone, so no key reaches them.
  StartHeroRoot();
  Layer(3).SetNextSeq(0, Credit::kSceneId, "");
  game_->Frames(2);
  auto page = [&] { return SceneOn<Credit>(3); };
  ASSERT_NE(page(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return page() != nullptr && page()->Roll().PageState() == CreditRoll::kRollOn; }, 20));
  game_->Input().SetKey(kDecideVk, true);
  ASSERT_TRUE(RunUntil(
      [&] { return page() == nullptr || page()->Roll().RollStep() == CStaffroll::kStepWaitDecide; }, 300));
  ASSERT_NE(page(), nullptr);
  game_->Input().SetKey(kDecideVk, false);
  game_->Frame();
  PressDecide();
  ASSERT_TRUE(RunUntil([&] { return page() == nullptr; }, 30));
  EXPECT_EQ(Layer(3).currentSceneId, kSceneEmpty);
}

}  // namespace
