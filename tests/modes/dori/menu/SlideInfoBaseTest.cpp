// The slide-in panels' clock and cursor: rest on the ninth update, the grow and shrink sizes, the cursor's wrap and key repeat, and the overlay gate.
#include "modes/dori/menu/SlideInfoBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "compat/input/ScriptedInput.h"
#include "platform/input/CWin32Input.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"

namespace {

using testkeys::kDownKey;
using testkeys::kUpKey;

// Exercises the base panel without any derived menu: the clock is driven by calling Animate
// directly, and the key reading through a static Frame that returns what a menu would see. Only
// the key tests need the scripted input.
class SlideInfoBaseTest : public servicestest::GlobalFixture {
 protected:
  SlideInfoBaseTest() {
    AddDrawing();
    AddLayers();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~SlideInfoBaseTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }
  static SlideInfoBase::MenuKeys Frame(std::initializer_list<int> held) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    for (int key : held) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
    return SlideInfoBase::ReadMenuKeys();
  }
};

TEST_F(SlideInfoBaseTest, OpeningShowsCountersOneToEightAndRestsOnTheNinthUpdate) {
  SlideInfoBase panel;
  panel.width = 400;
  panel.height = 160;
  panel.BeginOpening();
  for (int update = 1; update <= 8; ++update) {
    ASSERT_EQ(panel.Animate(), SlideInfoBase::Step::kMoving) << update;
    EXPECT_EQ(panel.frameCounter, update);
    // Grows by 50 an update, from 50 on the first to the full 400 on the eighth; the ninth only
    // changes the state.
    EXPECT_EQ(panel.DrawnWidth(), 400 * update / 8);
  }
  EXPECT_EQ(panel.Animate(), SlideInfoBase::Step::kOpened);
  EXPECT_EQ(panel.slideState, SlideInfoBase::kOpen);
  EXPECT_EQ(panel.DrawnHeight(), 160);
  // The opened step is reported once, so an owner can act on it a single time.
  EXPECT_EQ(panel.Animate(), SlideInfoBase::Step::kAtRest);

  panel.BeginClosing();
  ASSERT_EQ(panel.Animate(), SlideInfoBase::Step::kMoving);
  EXPECT_EQ(panel.DrawnWidth(), 400 - 400 / 8);
  for (int update = 2; update <= 8; ++update) ASSERT_EQ(panel.Animate(), SlideInfoBase::Step::kMoving);
  EXPECT_EQ(panel.Animate(), SlideInfoBase::Step::kClosed);
  // The state stays at closing after the end, so only the returned step tells an owner that the
  // panel is gone.
  EXPECT_EQ(panel.slideState, SlideInfoBase::kClosing);
  EXPECT_EQ(panel.DrawnWidth(), 0);
}

TEST_F(SlideInfoBaseTest, CursorWrapsBothWaysAndUpWinsOverDown) {
  struct Case {
    int32_t from;
    bool up;
    bool down;
    int32_t to;
  };
  // With four rows, up from 0 wraps to 3 and down from 3 to 0. With both keys down, row 1 goes to
  // 0, not 2.
  const Case cases[] = {{0, true, false, 3}, {3, false, true, 0}, {1, true, true, 0}, {2, false, false, 2}};
  for (const Case& c : cases) {
    SlideInfoBase::MenuKeys keys;
    keys.up = c.up;
    keys.down = c.down;
    int32_t cursor = c.from;
    EXPECT_EQ(SlideInfoBase::MoveCursor(&cursor, 4, keys), c.up || c.down);
    EXPECT_EQ(cursor, c.to) << c.from;
  }
}

TEST_F(SlideInfoBaseTest, AHeldKeyMovesAtZeroTwentyOneTwentySevenAndThirtyThreeFrames) {
  std::vector<int> moves;
  for (int frame = 0; frame < 36; ++frame) {
    if (Frame({kDownKey}).down) moves.push_back(frame);
  }
  EXPECT_EQ(moves, (std::vector<int>{0, 21, 27, 33}));
  // One frame without the key ends the hold, and the next key then counts at once.
  EXPECT_FALSE(Frame({}).down);
  EXPECT_TRUE(Frame({kUpKey}).up);
}

TEST_F(SlideInfoBaseTest, TheMessageBoxOrAFullScreenPageClosesTheGate) {
  EXPECT_FALSE(SlideInfoBase::OverlayShowing());
  AddLayers({{4, 108}});
  EXPECT_TRUE(SlideInfoBase::OverlayShowing());
  // Each call sets the layers up afresh. The last case relies on that: a message box left on layer
  // 4 would keep the gate closed, while scene 35 on layer 3 does not.
  AddLayers({{3, 96}});
  EXPECT_TRUE(SlideInfoBase::OverlayShowing());
  AddLayers({{3, 35}});
  EXPECT_FALSE(SlideInfoBase::OverlayShowing());
}

}  // namespace
