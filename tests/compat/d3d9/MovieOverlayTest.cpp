// The device draws the newest movie frame letterboxed over the presented picture, takes it away when asked, and keeps it through a reset.
#include <gtest/gtest.h>

#include <vector>

#include "compat/d3d9/Device.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tools/writers/LogCapture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace movie_overlay_test {
namespace {

using namespace testing_graphics;
using compat::movie::Rect;
using compat::movie::VideoFrame;

constexpr uint32_t kBackground = 0x204060;
constexpr uint32_t kMovieColour = 0xC08040;  // as RGBA bytes C0 80 40 FF

class MovieOverlayDrawing : public ::testing::TestWithParam<RendererKind> {
 protected:
  MovieOverlayDrawing() : holder_(GetParam()), rgba_(32 * 16 * 4) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
      rgba_[i] = 0xC0;
      rgba_[i + 1] = 0x80;
      rgba_[i + 2] = 0x40;
      rgba_[i + 3] = 0xFF;
    }
  }
  Device* device() { return holder_.device(); }

  VideoFrame Frame() const {
    VideoFrame frame;
    frame.rgba = rgba_.data();
    frame.width = 32;
    frame.height = 16;
    frame.pitch = 32 * 4;
    frame.destination = compat::movie::LetterboxRect(32, 16, Rect{0, 0, 128, 96});
    return frame;
  }

  // Clears to the background, presents, and checks the letterbox: the movie
  // inside the destination, the background above and below it.
  void ExpectPresented(bool movieShown) {
    device()->Clear(kClearTarget, 0xFF000000 | kBackground, 1.0f, 0);
    ASSERT_EQ(device()->Present(), kOk);
    const Rect box = Frame().destination;
    ASSERT_EQ(box, (Rect{0, 16, 128, 80}));
    const struct {
      int x, y;
      bool inside;
    } points[] = {
        {1, box.top + 1, true},      {64, 48, true},  {126, box.bottom - 2, true}, {64, box.top - 2, false},
        {64, box.bottom + 1, false}, {5, 2, false},   {120, 94, false},
    };
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
      EXPECT_TRUE(NearColor(PixelAt(device(), p.x, p.y), p.inside && movieShown ? kMovieColour : kBackground));
    }
  }

  DeviceHolder holder_;
  std::vector<uint8_t> rgba_;
};

INSTANTIATE_TEST_SUITE_P(Renderers, MovieOverlayDrawing,
                         ::testing::Values(RendererKind::OpenGL, RendererKind::Software), KindName);

TEST_P(MovieOverlayDrawing, ShowsTheFrameLetterboxedUntilTakenAway) {
  ExpectPresented(false);
  device()->MovieSink()->ShowMovieFrame(Frame());
  ExpectPresented(true);
  ExpectPresented(true);  // the newest frame stays until another comes or the movie closes
  device()->MovieSink()->ShowMovieFrame(VideoFrame{});
  ExpectPresented(false);
  device()->MovieSink()->ShowMovieFrame(Frame());
  device()->ClearMovieFrame();
  ExpectPresented(false);
}

TEST_P(MovieOverlayDrawing, DrawsOnTheBackBufferWhileAnotherTargetIsSet) {
  Texture* target = nullptr;
  ASSERT_EQ(device()->CreateTexture(16, 16, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target), kOk);
  Surface* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), kOk);
  device()->MovieSink()->ShowMovieFrame(Frame());
  device()->Clear(kClearTarget, 0xFF000000 | kBackground, 1.0f, 0);  // the back buffer
  ASSERT_EQ(device()->SetRenderTarget(0, surface), kOk);
  device()->Clear(kClearTarget, 0xFF102030, 1.0f, 0);
  ASSERT_EQ(device()->Present(), kOk);
  EXPECT_TRUE(NearColor(PixelAt(device(), 64, 48), kMovieColour));
  EXPECT_TRUE(NearColor(PixelAt(device(), 8, 8, surface), 0x102030));  // the target is left alone
  surface->Release();
  target->Release();
}

TEST_P(MovieOverlayDrawing, KeepsTheFrameThroughAReset) {
  device()->MovieSink()->ShowMovieFrame(Frame());
  ExpectPresented(true);
  PresentParameters parameters = device()->Parameters();
  ASSERT_EQ(device()->Reset(&parameters), kOk);
  holder_.SetGameStates();
  ExpectPresented(true);
}

TEST_P(MovieOverlayDrawing, RefusesAFrameWhoseRowsAreShorterThanItsWidth) {
  hgtools::LogCapture log;
  VideoFrame bad = Frame();
  bad.pitch = 32 * 4 - 1;
  device()->MovieSink()->ShowMovieFrame(bad);
  EXPECT_EQ(log.Count(), 1u);
  ExpectPresented(false);
}

}  // namespace
}  // namespace movie_overlay_test
