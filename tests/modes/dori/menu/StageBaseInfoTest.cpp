// The stage information box: its side change in eighteen updates, the slide positions of both looks, the medal cells and the window's height by its optional rows.
#include "modes/dori/menu/StageBaseInfo.h"

#include <gtest/gtest.h>

#include "platform/graphics/LookFlag.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

// The look is a setting outside the box, so the destructor puts it back even when a test fails
// half way.
class StageBaseInfoTest : public servicestest::GlobalFixture {
 protected:
  StageBaseInfoTest() { AddDrawing(); }
  ~StageBaseInfoTest() override { SetClassicLook(false); }
};

TEST_F(StageBaseInfoTest, ATurnLeavesOnItsSideAndComesToRestOnTheOtherOnTheEighteenthUpdate) {
  StageBaseInfo box;
  ASSERT_TRUE(box.AtRest());
  EXPECT_FALSE(box.rightSide);
  EXPECT_EQ(box.x, 40.0f);
  EXPECT_EQ(box.width, 482);
  box.Turn();
  for (int update = 1; update <= 8; ++update) {
    box.UpdateSlide();
    EXPECT_EQ(box.slideState, SlideInfoBase::kClosing) << update;
    // Left side, new look: x = 40 - 458 x c / 8.
    EXPECT_EQ(box.x, static_cast<float>(40 - 458 * update / 8)) << update;
  }
  box.UpdateSlide();
  EXPECT_EQ(box.shownState, StageBaseInfo::kHidden) << "off screen on the ninth";
  EXPECT_EQ(box.x, -482.0f - 48.0f);
  EXPECT_TRUE(box.rightSide);
  EXPECT_FALSE(box.turnRequest);
  EXPECT_EQ(box.slideState, SlideInfoBase::kOpening);
  for (int update = 10; update <= 17; ++update) {
    box.UpdateSlide();
    EXPECT_EQ(box.slideState, SlideInfoBase::kOpening) << update;
    // The count starts again after the side change, so update 10 is count 1, at 1280 - 57 = 1223.
    // Count 8 gives 822, and the last update sets the rest position of 758.
    EXPECT_EQ(box.x, static_cast<float>(1280 - 458 * (update - 9) / 8)) << update;
  }
  box.UpdateSlide();
  EXPECT_TRUE(box.AtRest()) << "at rest on the eighteenth";
  EXPECT_EQ(box.shownState, StageBaseInfo::kShown);
  EXPECT_EQ(box.x, 1240.0f - 482.0f);
}

TEST_F(StageBaseInfoTest, TheClassicBoxRestsNinetySixInAndSlidesItsWholeWidth) {
  // Set before the box is built, because its size and position are read straight after
  // construction.
  SetClassicLook(true);
  StageBaseInfo box;
  EXPECT_EQ(box.height, 512);
  EXPECT_EQ(box.width, 372) << "no row is wider than the least width";
  EXPECT_EQ(box.x, 96.0f);
  box.rightSide = true;
  box.Close();
  box.UpdateSlide();
  // At rest the box is at 812, and 468 is its width of 372 plus the margin of 96. The first count
  // moves it by 58, to 870.
  EXPECT_EQ(box.x, static_cast<float>(1280 - 96 - 372 + 468 / 8));
  for (int update = 2; update <= 9; ++update) box.UpdateSlide();
  EXPECT_EQ(box.x, 1328.0f);
  EXPECT_EQ(box.shownState, StageBaseInfo::kHidden);
  EXPECT_EQ(box.slideState, SlideInfoBase::kOpen) << "closed without a turn it stays out";
  EXPECT_FALSE(box.AtRest());
  box.Open();
  box.UpdateSlide();
  EXPECT_EQ(box.x, static_cast<float>(1280 - 468 / 8));
  for (int update = 2; update <= 9; ++update) box.UpdateSlide();
  EXPECT_EQ(box.x, 1184.0f - 372.0f);
}

TEST_F(StageBaseInfoTest, MedalsSitInTheirCellsAndMissingOptionalRowsShortenTheWindow) {
  struct Cell {
    int32_t medal;
    float u, v;
  };
  for (const Cell& c : {Cell{0, 384.0f, 64.0f}, Cell{1, 384.0f, 0.0f}, Cell{2, 448.0f, 0.0f}}) {
    float u = 0.0f, v = 0.0f;
    StageBaseInfo::MedalCell(c.medal, &u, &v);
    EXPECT_EQ(u, c.u) << c.medal;
    EXPECT_EQ(v, c.v) << c.medal;
  }
  StageBaseInfo box;
  // With no optional row shown 198 is taken off, and each row shown gives 66 back: one row leaves
  // 132 off. With the argument true only 96 is taken off, which gives 454 instead of 352.
  EXPECT_EQ(box.WindowHeight(false), 550 - 198);
  EXPECT_EQ(box.WindowHeight(true), 550 - 96);
  box.optionalShown[1] = true;
  EXPECT_EQ(box.WindowHeight(false), 550 - 132);
  for (bool& shown : box.optionalShown) shown = true;
  EXPECT_EQ(box.WindowHeight(false), 550);
}

}  // namespace
