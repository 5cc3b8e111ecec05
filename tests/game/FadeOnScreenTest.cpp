// The fade layer's colour reaches the presented picture: the end of a frame queues it and draws the queued quads.
#include <gtest/gtest.h>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/frontend/ColourNear.h"
#include "tests/support/HeadlessGame.h"

namespace {

using colourtest::Near;

// Reads pixels back from the presented picture to show that a fade colour reaches it. PixelAt
// forces the alpha to 0xFF, so comparisons depend on red, green and blue alone. The test first
// finds the centre black, then sets a fade on the layer 5 scene, runs one frame and captures
// again, so the new colour can only come after the fade was set.
uint32_t PixelAt(const compat::image::Image& picture, uint32_t x, uint32_t y) { return picture.At(x, y) | 0xFF000000u; }

TEST(FadeOnScreen, AHeldFadeColourCoversTheWholePicture) {
  hgtest::HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Frame();
  auto* fade = dynamic_cast<CPostSeq*>(game.State()->seqManager->SceneOf(5));
  ASSERT_NE(fade, nullptr);

  compat::image::Image picture;
  game.Frame();
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  EXPECT_TRUE(Near(PixelAt(picture, 640, 360), 0xFF000000u)) << std::hex << PixelAt(picture, 640, 360);

  CPostSeq::SetFade(0xFF3080C0u, 3, fade, 0);
  game.Frame();
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  // The first pixel, the centre and the last pixel of a 1280 by 720 picture.
  for (auto [x, y] : {std::pair{0u, 0u}, {640u, 360u}, {1279u, 719u}}) {
    EXPECT_TRUE(Near(PixelAt(picture, x, y), 0xFF3080C0u)) << x << "," << y << ": " << std::hex << PixelAt(picture, x, y);
  }
}

}  // namespace
