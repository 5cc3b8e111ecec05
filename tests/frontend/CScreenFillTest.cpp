// The boot's pages on their own: a picture that cannot be loaded still shows its page for the whole time, faded in and out.
#include "frontend/CScreenFill.h"

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsFunctions.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

class ScreenFillTest : public servicestest::GlobalFixture {
 protected:
  ScreenFillTest() { AddLayers(); }

  // Frames until the page reports itself done, the fade layer stepping as it does each frame; -1 after 1000.
  int FramesUntilDone(CScreenFill& page) {
    for (int frame = 1; frame <= 1000; ++frame) {
      const int done = page.Update();
      FadeLayer()->Draw();
      if (done != 0) return frame;
    }
    return -1;
  }

  hgtools::ScratchGameFolder folder_;  // holds no splash pack
};

TEST_F(ScreenFillTest, AMissingPictureLeavesItsSlotEmptyAndThePageRunsItsTime) {
  CControllerSplash page;
  page.Init(0, "");
  EXPECT_STREQ(page.pageName, "res\\texture\\commonTex\\splash_e.bin");
  EXPECT_EQ(GetCatCount(CScreenFill::kPictureSlot), 0);
  const int before = graphics_.QuadCount();
  page.Draw();
  EXPECT_EQ(graphics_.QuadCount(), before);
  // Fade in (16 frames at 60), four seconds, fade out (16): give or take the frames the fades end in.
  const int frames = FramesUntilDone(page);
  EXPECT_GE(frames, 16 + 240 + 16);
  EXPECT_LE(frames, 16 + 240 + 16 + 4);
  EXPECT_EQ(page.count, 240);
}

TEST(ControllerSplash, EachLanguageHasItsPackAndAnyOtherIndexTheEnglishOne) {
  EXPECT_STREQ(CControllerSplash::PackPath(0), "res\\texture\\commonTex\\splash_e.bin");
  EXPECT_STREQ(CControllerSplash::PackPath(1), "res\\texture\\commonTex\\splash_j.bin");
  EXPECT_STREQ(CControllerSplash::PackPath(5), "res\\texture\\commonTex\\splash_s.bin");
  for (int language : {-1, 6, 100}) EXPECT_STREQ(CControllerSplash::PackPath(language), CControllerSplash::PackPath(0));
}

}  // namespace
