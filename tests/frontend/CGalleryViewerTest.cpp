// The gallery viewer in the running game: loading an entry, the description lines, paging with wrap, the views, panning with its bounds and the stick's threshold, entries without pictures, and the way back to the menu.
#include "frontend/CGalleryViewer.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/tables/GalleryFlags.h"
#include "runtime/ui/design/CUITex.h"
#include "tests/frontend/GalleryFixture.h"

namespace {

// Reaches the viewer through the real menu, then checks what it loaded, what it draws and how it
// answers keys. An entry other than the first needs its flag set before View, since the menu
// doesn't open locked ones. Paging changes the entry in the shared control, and the viewer then
// loads it, so tests wait for loading before they read the new entry's data. That same control
// carries the entry back to the menu on cancel.
class GalleryViewerTest : public hgtest::GalleryFixture {
 protected:
  // The menu on category c, entry r, then decide: frames until the viewer has its textures.
  bool View(int c, int r) {
    if (!OpenGallery()) return false;
    // Tabs come before rows: changing to a shorter category pulls the entry back, so going down
    // first could lose the row.
    for (int i = 0; i < c; ++i) Press(kRight);
    for (int i = 0; i < r; ++i) Press(kDown);
    // Stops here if the cursor landed elsewhere, for instance after wrapping in a list with too
    // few rows.
    if (GalleryHost()->category != c || GalleryHost()->entry != r) return false;
    Press(kDecide);
    return RunUntilViewerLoaded();
  }
  // The key counts for exactly the given number of frames. The extra frame with it up lets the
  // next press register as a new one.
  void Hold(int key, int frames) {
    game_->Input().SetKey(key, true);
    game_->Frames(frames);
    game_->Input().SetKey(key, false);
    game_->Frame();
  }
  CUITex* Illust(const char* design) { return dynamic_cast<CUITex*>(FindUIChild(design, "Illust")); }
};

TEST_F(GalleryViewerTest, ShowsTheEntryFittedWithItsThumbnailAndLines) {
  GalleryFlags::Set(Save(), 0, 1);
  ASSERT_TRUE(View(0, 1));
  CGalleryViewer& viewer = *Viewer();
  EXPECT_EQ(viewer.PictureId(), CGalleryViewer::kPictureSlot);
  EXPECT_EQ(viewer.ThumbId(), CGalleryViewer::kThumbSlot);
  const float* rect = viewer.PictureRect();
  // Elements 2 and 3 are the width and height, not the right and bottom edges.
  EXPECT_EQ(rect[2], 256.0f);
  EXPECT_EQ(rect[3], 128.0f) << "read from \"0|0|256|128\"";
  EXPECT_EQ(viewer.ThumbRect()[0], 32.0f);
  EXPECT_EQ(viewer.ThumbRect()[2], 32.0f);
  EXPECT_STREQ(viewer.Line(0), "Three lines.");
  EXPECT_STREQ(viewer.Line(2), "The third one.") << "the fourth line is not shown";
  game_->Frame();
  CUITex* picture = Illust("GalleryViewer");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsActive());
  EXPECT_EQ(picture->TextureId(), CGalleryViewer::kPictureSlot);
  // A wide picture fits the screen's width, centred.
  EXPECT_FLOAT_EQ(picture->Dest().width, 1280.0f);
  EXPECT_FLOAT_EQ(picture->Dest().height, 640.0f);
  EXPECT_FLOAT_EQ(picture->Dest().x, -640.0f);
  EXPECT_TRUE(FindUIChild("GalleryViewer", "Dot")->IsActive());
  EXPECT_TRUE(FindUIChild("GalleryViewerButton", "Next")->IsActive());
}

TEST_F(GalleryViewerTest, ALongLineIsCutToItsBuffer) {
  GalleryFlags::Set(Save(), 0, 2);
  ASSERT_TRUE(View(0, 2));
  EXPECT_EQ(std::string(Viewer()->Line(0)), std::string(63, 'W'));
  EXPECT_STREQ(Viewer()->Line(1), "After a line too long for the viewer.");
}

// With flags 3 and 7 set, the visible entries are 0, 3 and 7. Paging skips the locked ones between
// them and wraps at both ends.
TEST_F(GalleryViewerTest, PagingWrapsOverTheVisibleEntries) {
  GalleryFlags::Set(Save(), 0, 3);
  GalleryFlags::Set(Save(), 0, 7);
  ASSERT_TRUE(View(0, 0));
  Press(kPrev);
  EXPECT_EQ(GalleryHost()->entry, 7) << "before the first visible entry comes the last";
  // The control's entry changes at once, but the viewer's own entry is read after loading.
  ASSERT_TRUE(RunUntilViewerLoaded());
  EXPECT_EQ(Viewer()->Entry()->number, 7);
  Press(kNext);
  EXPECT_EQ(GalleryHost()->entry, 0);
  Press(kNext);
  EXPECT_EQ(GalleryHost()->entry, 3);
}

TEST_F(GalleryViewerTest, ASingleVisibleEntryPagesOntoItself) {
  ASSERT_TRUE(View(1, 0));
  Press(kNext);
  EXPECT_EQ(GalleryHost()->entry, 0);
  // Paging onto the same entry must still finish loading, or the viewer would wait forever.
  ASSERT_TRUE(RunUntilViewerLoaded());
  EXPECT_EQ(Viewer()->PictureId(), CGalleryViewer::kPictureSlot) << "found loaded already";
}

TEST_F(GalleryViewerTest, TheEnlargedViewPansWithinItsBounds) {
  ASSERT_TRUE(View(0, 0));
  Press(kDecide);
  ASSERT_EQ(Viewer()->StepCounter(), CGalleryViewer::kEnlargedView);
  EXPECT_TRUE(Illust("GalleryViewerIllust")->IsActive());
  Hold(kRight, 10);
  // Ten frames at 4 a frame; going right moves the picture left, hence the minus.
  EXPECT_FLOAT_EQ(Viewer()->PanX(), -40.0f);
  Hold(kRight, 260);
  // 270 frames in all would give -1080, so the bound holds it at -1024.
  EXPECT_FLOAT_EQ(Viewer()->PanX(), -1024.0f);
  Hold(kUp, 185);
  // 185 frames would give 740, held at 720.
  EXPECT_FLOAT_EQ(Viewer()->PanY(), 720.0f);
  game_->Frame();
  EXPECT_FLOAT_EQ(Illust("GalleryViewerIllust")->Dest().width, 512.0f) << "twice the picture";
  // The views cycle back to the fitted one; paging starts the pan again.
  Press(kDecide);
  Press(kDecide);
  EXPECT_EQ(Viewer()->StepCounter(), 0);
  // No other entry is unlocked, so this pages onto the same one, and the pan is reset even then.
  Press(kNext);
  EXPECT_EQ(Viewer()->PanX(), 0.0f);
  EXPECT_EQ(Viewer()->PanY(), 0.0f);
}

// Needs no running game, since PanDelta works from its arguments alone. A stick value must exceed
// 300 on either axis to count, and then both axes pan by value / -250: 301 and 100 give -1.204 and
// -0.4. A held key replaces its own axis with 4 or -4, down winning over up and right over left.
TEST(GalleryPanTest, TheStickPansPastItsThresholdAndKeysWin) {
  struct Case {
    const char* name;
    int x, y;
    bool up, down, left, right;
    float dx, dy;
  };
  const Case cases[] = {
      {"still", 0, 0, false, false, false, false, 0, 0},
      {"at the threshold", 300, -300, false, false, false, false, 0, 0},
      {"past it on one axis", 301, 100, false, false, false, false, -301.0f / 250, -100.0f / 250},
      {"full", -1000, 1000, false, false, false, false, 4, -4},
      {"a key wins on its axis", 1000, 1000, true, false, false, false, -4, 4},
      {"later keys win", 0, 0, true, true, true, true, -4, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 9 shows that both results are written even when nothing moves.
    float dx = 9.0f;
    float dy = 9.0f;
    CGalleryViewer::PanDelta(c.x, c.y, c.up, c.down, c.left, c.right, dx, dy);
    EXPECT_FLOAT_EQ(dx, c.dx);
    EXPECT_FLOAT_EQ(dy, c.dy);
  }
}

TEST_F(GalleryViewerTest, AnEntryWithoutAPictureDoesNotStep) {
  GalleryFlags::Set(Save(), 3, 5);
  ASSERT_TRUE(View(3, 5));
  EXPECT_EQ(Viewer()->PictureId(), -1);
  // The thumbnail loads without a picture, so the viewer still has something to show.
  EXPECT_NE(Viewer()->ThumbId(), -1);
  Press(kDecide);
  EXPECT_EQ(Viewer()->StepCounter(), 0);
  EXPECT_FALSE(Illust("GalleryViewer")->IsActive());
  EXPECT_FALSE(FindUIChild("GalleryViewerButton", "Next")->IsActive());
}

TEST_F(GalleryViewerTest, CancelReturnsToTheMenuOnTheEntryShownLast) {
  GalleryFlags::Set(Save(), 0, 4);
  ASSERT_TRUE(View(0, 0));
  Press(kNext);
  ASSERT_EQ(GalleryHost()->entry, 4);
  Press(kCancel);
  // The menu can exist before its list window is open, so both are awaited.
  ASSERT_TRUE(RunUntil([&] { return Menu() != nullptr && !IsUIWindowClosed("GalleryList"); }, 30));
  // Lets the list's cursor catch up with the entry held by the control.
  game_->Frames(2);
  EXPECT_EQ(GalleryHost()->entry, 4);
  EXPECT_EQ(FindUIWindow("GalleryList")->Record()->workNum, 4) << "the list cursor";
}

}  // namespace
