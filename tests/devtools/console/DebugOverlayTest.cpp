// The debug print on screen: the overlay that F1 shows with the ring's newest lines, and text drawn with PrintAt under the text display flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/input/VirtualKeys.h"
#include "platform/graphics/CWin32Font.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/devtools/console/DevToolsGame.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"

namespace debugoverlaytest {

using devtoolsgame::DevToolsSetting;
using devtoolsgame::Enter;
using devtoolsgame::Press;
namespace vk = compat::input;

constexpr const char* kOverlayPicture = "tests/data/debug_print_overlay.png";

class DebugOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    // An empty screen behind the overlay, so only its lines show.
    game_.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
    ASSERT_TRUE(game_.RunUntil([] { return !CPostSeq::FadeRunning(); }, 60));
    game_.Frames(2);
  }
  void TearDown() override {
    CWin32Font::Instance()->SetOverlayShown(false);
    CWin32Font::Instance()->SetDrawingEnabled(true);
    game_.Input().ReleaseAllKeys();
  }
  compat::image::Image Capture() {
    compat::image::Image picture;
    EXPECT_TRUE(game_.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    return picture;
  }
  // Pixels brighter than the dim backdrop in the overlay's area.
  static long Bright(const compat::image::Image& picture) {
    long count = 0;
    for (uint32_t y = 0; y < 720 && y < picture.height; ++y) {
      for (uint32_t x = 0; x < 1280 && x < picture.width; ++x) count += (picture.At(x, y) & 0xFFu) > 0xC0u ? 1 : 0;
    }
    return count;
  }

  DevToolsSetting setting_{true};
  hgtest::HeadlessGame game_{hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL}};
};

TEST_F(DebugOverlay, F1ShowsTheNewestRingLinesAndHidesThemAgain) {
  EXPECT_EQ(Bright(Capture()), 0) << "no overlay before F1";
  Press(game_, vk::kVkOemBackquote);
  Enter(game_, "help");
  Enter(game_, "addhero 1 x");
  Press(game_, vk::kVkEscape);
  DispPrintf("[TEST]", "the newest line, at the bottom of the block");
  Press(game_, vk::kVkF1);
  ASSERT_TRUE(CWin32Font::Instance()->OverlayShown());
  game_.Frame();
  EXPECT_GT(Bright(Capture()), 5000);

  // Without the text display flag the lines are not drawn.
  CWin32Font::Instance()->SetDrawingEnabled(false);
  game_.Frame();
  EXPECT_EQ(Bright(Capture()), 0);
  CWin32Font::Instance()->SetDrawingEnabled(true);

  // Over a scene's own picture the lines stay on top and readable.
  game_.State()->seqManager->Layer(1).SetNextSeq(0, 4, "");
  game_.Frames(2);  // the scene starts and begins its fade-in
  ASSERT_TRUE(game_.RunUntil([] { return !CPostSeq::FadeRunning(); }, 60));
  game_.Frame();
  hgtest::ExpectNearStoredPicture(Capture(), kOverlayPicture, 20000);

  Press(game_, vk::kVkF1);
  EXPECT_FALSE(CWin32Font::Instance()->OverlayShown());
  game_.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
  game_.Frames(2);
  EXPECT_EQ(Bright(Capture()), 0);
}

// While the console is open its prompt shows, at the bottom of the screen,
// with what has been typed so far; closing it takes the line away.
TEST_F(DebugOverlay, TheOpenConsoleShowsTheLineTypedSoFar) {
  const auto bottomBright = [this] {
    const compat::image::Image picture = Capture();
    long count = 0;
    for (uint32_t y = 600; y < picture.height; ++y) {
      for (uint32_t x = 0; x < picture.width; ++x) count += (picture.At(x, y) & 0xFFu) > 0xC0u ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(bottomBright(), 0);
  Press(game_, vk::kVkOemBackquote);
  const long prompt = bottomBright();
  EXPECT_GT(prompt, 0) << "the prompt shows as the console opens";
  game_.Input().TypeText("addhero 1 x");
  game_.Frames(2);
  EXPECT_GT(bottomBright(), prompt) << "the typed text shows after the prompt";
  if (const char* folder = std::getenv("HOURGLASS_PICTURES")) {
    game_.SaveBackBufferPng(std::string(folder) + "/console_prompt.png");
  }
  Press(game_, vk::kVkEscape);
  EXPECT_EQ(bottomBright(), 0);
}

// PrintAt draws only while the text display flag is set, and answers true either way.
TEST_F(DebugOverlay, PrintAtHonoursTheTextDisplayFlag) {
  CWin32Font& font = *CWin32Font::Instance();
  for (const bool display : {true, false}) {
    game_.PixelDevice().Direct3DDevice()->Clear(compat::d3d9::kClearTarget, 0xFF000000u, 1.0f, 0);
    font.SetDrawingEnabled(display);
    EXPECT_TRUE(font.PrintAt(u"WWWW", 100.9f, 200.9f, 0xFFFFFFFFu));
    EXPECT_EQ(Bright(Capture()) > 0, display) << display;
  }
}

}  // namespace debugoverlaytest
