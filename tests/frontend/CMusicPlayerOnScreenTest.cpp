// The music-player overlay and the layer-0 host's debug backdrop as the running game draws them.
#include <gtest/gtest.h>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "frontend/CAnteSeq.h"
#include "frontend/CMusicPlayer.h"
#include "platform/graphics/CWin32Font.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"

namespace {

constexpr const char* kGoldenFile = "tests/data/music_player.png";

class CMusicPlayerOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    // Nothing behind the overlay: no title host and so no boot sequence.
    game_.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
    for (int frame = 0; frame < 60 && (frame < 2 || CPostSeq::FadeRunning()); ++frame) game_.Frame();
    ASSERT_FALSE(CPostSeq::FadeRunning());
  }
  void TearDown() override {
    if (CWin32Font* font = CWin32Font::Instance()) font->SetOverlayShown(false);
    game_.Input().ReleaseAllKeys();
  }

  void Press(int key) {
    game_.Input().SetKey(key, true);
    game_.Frame();
    game_.Input().SetKey(key, false);
    game_.Frame();
  }
  bool Capture(compat::image::Image& picture) {
    return game_.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture);
  }
  // One colour channel (the backdrop is grey, so any will do).
  static int Channel(const compat::image::Image& picture, uint32_t x, uint32_t y) {
    return static_cast<int>(picture.At(x, y) & 0xFFu);
  }

  hgtest::HeadlessGame game_{hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL}};
};

// The list with the cursor on the third track, the second playing, its lines over the buttons.
TEST_F(CMusicPlayerOnScreenTest, TheShownOverlayMatchesItsStoredPicture) {
  game_.State()->SetMusicPlayerDraw(true);
  Press(40);
  Press('C');
  Press(40);
  game_.Frames(2);
  compat::image::Image picture;
  ASSERT_TRUE(Capture(picture));
  ASSERT_EQ(picture.width, 1280u);
  hgtest::ExpectNearStoredPicture(picture, kGoldenFile, 20000);
}

// Under the debug print the host lays a dim 480 x 270 backdrop before anything else.
TEST_F(CMusicPlayerOnScreenTest, TheDebugPrintGetsADimBackdrop) {
  compat::image::Image picture;
  ASSERT_TRUE(Capture(picture));
  EXPECT_EQ(Channel(picture, 470, 260), 0) << "nothing drawn there without the debug print";

  CWin32Font::Instance()->SetOverlayShown(true);
  game_.Frame();
  ASSERT_TRUE(Capture(picture));
  EXPECT_NEAR(Channel(picture, 470, 260), 0x64 * 0x64 / 255, 2) << "grey 0x64 at alpha 0x64 over black";
  EXPECT_EQ(Channel(picture, 490, 260), 0) << "only 480 pixels wide";
  EXPECT_EQ(Channel(picture, 470, 280), 0) << "only 270 pixels high";
}

}  // namespace
