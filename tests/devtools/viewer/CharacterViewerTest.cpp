// The character viewer on the sample data: turning, editing the parts with L held and their wrap-around, the parts reaching the drawn character, and its picture.
#include "devtools/viewer/CVobCharaTest.h"

#include <gtest/gtest.h>

#include "devtools/DevToolKeys.h"
#include "tests/devtools/viewer/ViewerPlay.h"
#include "world/draw/CDrawDori.h"

namespace characterviewertest {

using namespace devtoolkeys;

// Shared fixture for the viewer tests. Worn reads back what the drawn character wears, so a test
// can compare it with the values the viewer lists, and TapWithL wraps one edit in a complete press
// and release of L.
class CharacterViewerTest : public viewerplay::ViewerPlay {
 protected:
  explicit CharacterViewerTest(bool pixels = false) : ViewerPlay(pixels) {}

  // The part numbers the drawn character wears, in the viewer's order.
  static std::array<int32_t, CVobCharaTest::kParts> Worn(const CVobCharaTest& viewer) {
    // The return order is the cursor order, 0 for the head to 5 for the ride, so index i here
    // matches Value(i).
    const DoriParts parts = viewer.Drawer()->Parts();
    return {parts.head, parts.body, parts.foot, parts.rightHand, parts.leftHand, parts.ride};
  }
  // L held (its first frame passed), the logical key tapped, L let go.
  void TapWithL(int key) {
    // L needs a frame alone before the tap, because a key arriving on L's first frame is ignored.
    // The frame after the release lets the viewer see L up before the next key.
    Hold({kL});
    game_.Frame();
    Tap(key);
    Hold({kL}, false);
    game_.Frame();
  }
};

TEST_F(CharacterViewerTest, StartsDressedFacingDownWhereItStands) {
  CVobCharaTest* viewer = Open<CVobCharaTest>(CVobCharaTest::kSceneId);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->Drawer(), nullptr);
  // Both hands start at part 1, the other four parts at 0.
  const std::array<int32_t, CVobCharaTest::kParts> start{0, 0, 0, 1, 1, 0};
  for (int part = 0; part < CVobCharaTest::kParts; ++part) EXPECT_EQ(viewer->Value(part), start[part]) << part;
  EXPECT_EQ(Worn(*viewer), start);
  EXPECT_EQ(viewer->Drawer()->direction, 2);
  EXPECT_FLOAT_EQ(viewer->Drawer()->x, CVobCharaTest::kX);
  EXPECT_FLOAT_EQ(viewer->Drawer()->y, CVobCharaTest::kY);
  EXPECT_FLOAT_EQ(viewer->Drawer()->scale, CVobCharaTest::kScale);
}

TEST_F(CharacterViewerTest, TheArrowsTurnItWithoutL) {
  CVobCharaTest* viewer = Open<CVobCharaTest>(CVobCharaTest::kSceneId);
  ASSERT_NE(viewer, nullptr);
  // Directions run 0 up, 1 right, 2 down, 3 left. Up comes twice so that it is reached from the
  // starting direction and also from facing right.
  const struct {
    int key;
    int direction;
  } turns[] = {{kUp, 0}, {kLeft, 3}, {kDown, 2}, {kRight, 1}, {kUp, 0}};
  for (const auto& turn : turns) {
    Tap(turn.key);
    EXPECT_EQ(viewer->Drawer()->direction, turn.direction) << "key " << turn.key;
  }
  EXPECT_EQ(viewer->Cursor(), 0);
  EXPECT_EQ(viewer->Value(0), 0) << "no part changes without L";
}

TEST_F(CharacterViewerTest, WithLTheArrowsEditThePartsWrappingBothWays) {
  CVobCharaTest* viewer = Open<CVobCharaTest>(CVobCharaTest::kSceneId);
  ASSERT_NE(viewer, nullptr);
  // All steps share one hold of L, so each starts from the last one's result. Values run 0 to 39:
  // left from 0 gives 39 and right brings back 0. Up from cursor 0 lands on 5, and down from 5
  // returns to 0, where the value 1 set earlier is still there.
  const struct {
    int key;
    int cursor;
    int value;  // the cursor's part value afterwards
  } steps[] = {
      {kLeft, 0, 39},  {kRight, 0, 0}, {kRight, 0, 1}, {kUp, 5, 0},   {kLeft, 5, 39},
      {kDown, 0, 1},   {kDown, 1, 0},  {kDown, 2, 0},  {kLeft, 2, 39}, {kDown, 3, 1},
      {kRight, 3, 2},
  };
  Hold({kL});
  game_.Frame();
  for (const auto& step : steps) {
    Tap(step.key);
    EXPECT_EQ(viewer->Cursor(), step.cursor) << "key " << step.key;
    EXPECT_EQ(viewer->Value(step.cursor), step.value) << "key " << step.key;
  }
  Hold({kL}, false);
  game_.Frame();
  // Each line's value dresses the part the line names.
  EXPECT_EQ(Worn(*viewer), (std::array<int32_t, CVobCharaTest::kParts>{1, 0, 39, 2, 1, 39}));
  EXPECT_EQ(viewer->Drawer()->direction, 2) << "dressing faces it down";
}

TEST_F(CharacterViewerTest, AKeyOnTheFrameLGoesDownOrUpDoesNothing) {
  CVobCharaTest* viewer = Open<CVobCharaTest>(CVobCharaTest::kSceneId);
  ASSERT_NE(viewer, nullptr);
  // Facing right first makes a wrong reaction visible: a turn left would give 3 and dressing would
  // give 2.
  Tap(kRight);
  ASSERT_EQ(viewer->Drawer()->direction, 1);
  Hold({kL, kLeft});
  game_.Frame();
  EXPECT_EQ(viewer->Value(0), 0) << "left on L's first frame neither edits";
  EXPECT_EQ(viewer->Drawer()->direction, 1) << "nor turns";
  // This frame has L held without an arrow; it dresses the character and so turns it to 2.
  Hold({kLeft}, false);
  game_.Frame();
  // The release of L and the press of up fall on the same frame.
  Hold({kL}, false);
  Hold({kUp});
  game_.Frame();
  EXPECT_EQ(viewer->Cursor(), 0) << "up on the frame L goes up neither moves the cursor";
  EXPECT_EQ(viewer->Drawer()->direction, 2) << "nor turns (the frames with L held dressed it facing down)";
  Hold({kUp}, false);
  game_.Frame();
  TapWithL(kRight);
  EXPECT_EQ(viewer->Value(0), 1);
}

class CharacterViewerOnScreen : public CharacterViewerTest {
 protected:
  CharacterViewerOnScreen() : CharacterViewerTest(true) {}
};

TEST_F(CharacterViewerOnScreen, TheCharacterTwiceAndItsPartLines) {
  CVobCharaTest* viewer = Open<CVobCharaTest>(CVobCharaTest::kSceneId);
  ASSERT_NE(viewer, nullptr);
  // Down moves the cursor to the body line and right then raises its value from 0 to 1, so the
  // picture shows an edited character.
  TapWithL(kDown);
  TapWithL(kRight);
  game_.Frames(10);
  const compat::image::Image picture = Shot("character_viewer");
  EXPECT_GT(Inked(picture), 3000);
}

}  // namespace characterviewertest
