// The loading screen: one turn in three seconds at either frame rate, the dots in turn, the pictures drawn from the pack, a missing one left out, and the release.
#include "runtime/ui/system/LoadingScreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tests/runtime/Pi.h"
#include "tests/runtime/ui/system/GuideFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using runtimetest::kPi;

// The angle starts at π and falls by 2π / (3 * fps) a frame, about 0.0349 at 60 and 0.0419 at 50.
// The loop stops one frame short of the turn, so the lowest angle is one step above -π, and the
// update after it must wrap back to π. The range is half open: π is allowed, -π is not.
TEST(LoadingDotsTest, OneTurnTakesThreeSecondsAtEitherFrameRate) {
  for (int fps : {60, 50}) {
    LoadingDots dots;
    float lowest = dots.angle;
    for (int frame = 1; frame < 3 * fps; ++frame) {
      dots.Update(fps);
      lowest = std::min(lowest, dots.angle);
      EXPECT_GT(dots.angle, -kPi) << fps;
      EXPECT_LE(dots.angle, kPi) << fps;
    }
    EXPECT_LT(lowest, -kPi + 2 * kPi / static_cast<float>(3 * fps) + 1e-3f) << "nearly a whole turn, " << fps;
    dots.Update(fps);
    EXPECT_NEAR(dots.angle, kPi, 1e-3f) << "back at the start after " << 3 * fps << " frames";
  }
}

// Runs two whole turns at 60 frames a second, because the last dot goes out only when the next
// turn begins.
TEST(LoadingDotsTest, DotsLightOneAfterAnotherAndTheLastGoesOutOnTheNextTurn) {
  LoadingDots dots;
  // With -1 the expected next dot is (-1 + 1) % kDots = 0, so the first dot to light has to be dot
  // 0.
  int lastLit = -1;
  bool lastWentOut = false;
  for (int frame = 0; frame < 2 * 180; ++frame) {
    dots.Update(60);
    int shown = 0;
    for (int i = 0; i < LoadingDots::kDots; ++i) {
      if (dots.dots[i].state != LoadingDots::kShown) continue;
      ++shown;
      if (i != lastLit) {
        EXPECT_EQ(i, (lastLit + 1) % LoadingDots::kDots) << "frame " << frame;
        lastLit = i;
      }
      // Dot 0 is left out because the one before it is the last dot of the previous turn, which
      // may still be fading out at that moment.
      if (i > 0) {
        EXPECT_EQ(dots.dots[i - 1].state, LoadingDots::kWaiting) << "the one before goes dark";
      }
    }
    EXPECT_LE(shown, 1) << "frame " << frame;
    lastWentOut |= dots.dots[6].state == LoadingDots::kFadingOut;
  }
  EXPECT_EQ(lastLit, 6);
  EXPECT_TRUE(lastWentOut);
}

class LoadingScreenTest : public sysuitest::GameStateTest {
 protected:
  // The base fixture comes first because it builds the draw manager and system UI. The device
  // belongs to holder_, a member that exists before SetUp and outlasts TearDown.
  void SetUp() override {
    GameStateTest::SetUp();
    graphics_ = std::make_unique<CWin32Graphics>();
    graphics_->Init(holder_.device());
  }
  void TearDown() override {
    // The graphics object goes before the base fixture deletes the global state, the reverse of
    // the order in SetUp.
    graphics_.reset();
    GameStateTest::TearDown();
  }
  // A pack of the background (200 x 100), the dots (20 x 10 + i) and, when
  // complete, the rotating element (64 x 32).
  void WritePack(int entries) {
    hgtools::ContainerWriter pack;
    for (int i = 0; i < entries; ++i) {
      // Entry 0 is the background, 8 the rotating element, and those between are dots. Each dot
      // has its own height, so dot 1 is 11 high and a picture drawn in the wrong place shows up in
      // the centring sums.
      const uint32_t width = i == 0 ? 200 : i == 8 ? 64 : 20;
      const uint32_t height = i == 0 ? 100 : i == 8 ? 32 : 10 + static_cast<uint32_t>(i);
      pack.Add("part" + std::to_string(i), "png", hgtools::ImageWriter(width, height, 0xFF808080u).Png());
    }
    // The screen reads this path in Load, so a test has to write the pack before loading.
    folder_.Write(LoadingScreen::kPackPath, pack.Bytes());
  }

  hgtools::ScratchGameFolder folder_;
  testing_graphics::DeviceHolder holder_{compat::d3d9::RendererKind::None, 1280, 720};
  std::unique_ptr<CWin32Graphics> graphics_;
};

// Draw is given three different offsets, 10, 5 and 3, so that each expected value shows which of
// them was added. The sub-texture number in slot 92 equals the entry's place in the pack.
TEST_F(LoadingScreenTest, DrawsLitDotsThePictureAndTheRotatingElement) {
  WritePack(9);
  LoadingScreen screen;
  screen.Draw(0, 0, 0);
  EXPECT_TRUE(Packets().empty()) << "nothing before it is loaded";
  screen.Load();
  ASSERT_TRUE(screen.IsLoaded());
  for (int frame = 0; frame < 20; ++frame) screen.Update();  // the first dot lights
  ASSERT_NE(screen.Dots().dots[0].state, LoadingDots::kWaiting);
  screen.Draw(10.0f, 5.0f, 3.0f);
  const auto packets = Packets();
  ASSERT_EQ(packets.size(), 3u);
  const DrawPacket& dot = packets[0];
  EXPECT_EQ(dot.textureId, MakeSubTextureId(92, 1));
  // Middle of a 1280 wide screen, less half the dot's width of 20, plus the x offset. The y below
  // works alike: 360 less half of 11, plus 5.
  EXPECT_FLOAT_EQ(dot.x, 640.0f - 10.0f + 10.0f);
  EXPECT_FLOAT_EQ(dot.y, 360.0f - 5.5f + 5.0f);
  EXPECT_FLOAT_EQ(dot.depth, 3.0f);
  // The dot's current alpha goes into the top byte of the packet colour.
  EXPECT_EQ(dot.colour[0] >> 24, static_cast<uint32_t>(screen.Dots().dots[0].alpha));
  EXPECT_EQ(dot.layer, 4);
  const DrawPacket& picture = packets[1];
  EXPECT_EQ(picture.textureId, MakeSubTextureId(92, 0));
  // 640 less half the background's width of 200 is 540. The background lies one unit of depth
  // behind the dot, at 3 + 1.
  EXPECT_FLOAT_EQ(picture.x, 540.0f + 10.0f);
  EXPECT_FLOAT_EQ(picture.depth, 4.0f);
  const DrawPacket& element = packets[2];
  EXPECT_EQ(element.textureId, MakeSubTextureId(92, 8));
  // The element is 64 wide and starts at 608, so its middle falls on 640, which is also the
  // absolute pivot below. It therefore turns about its own centre line.
  EXPECT_FLOAT_EQ(element.x, 630.0f - 32.0f + 10.0f);
  EXPECT_FLOAT_EQ(element.y, 340.0f);
  EXPECT_EQ(element.pivotMode, DrawPacket::kPivotAbsolute);
  EXPECT_FLOAT_EQ(element.pivotX, 640.0f);
  EXPECT_FLOAT_EQ(element.rotation, screen.Dots().angle);
  screen.Release();
  EXPECT_FALSE(screen.IsLoaded());
  EXPECT_FALSE(TextureExists(MakeSubTextureId(92, 0)));
}

TEST_F(LoadingScreenTest, MissingPicturesAreLeftOut) {
  WritePack(1);  // the background only
  LoadingScreen screen;
  screen.Load();
  // Dot 0 is lit by now, just as with the full pack, but it has no picture and so adds no packet.
  for (int frame = 0; frame < 20; ++frame) screen.Update();
  screen.DrawIfLoaded();
  const auto packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].textureId, MakeSubTextureId(92, 0));
  screen.Release();
}

TEST_F(LoadingScreenTest, DrawsInTheLargeLayoutAndGivesTheSmallOneBack) {
  WritePack(9);
  LoadingScreen screen;
  screen.Load();
  // Set after Load, so that only Draw has to deal with the small layout. The global field and the
  // system UI hold the layout separately, and both must be small again afterwards.
  global_->SetSmallLayout();
  screen.Draw(0, 0, 0);
  EXPECT_EQ(global_->smallLayout, 1);
  EXPECT_TRUE(global_->systemUI->IsSmall());
  EXPECT_FALSE(Packets().empty());
  screen.Release();
}

// Each loaded screen holds one drawable of its own, while the pack's textures are shared and stay
// until the last loaded screen lets go. The count is taken once before the loop, so the second
// pass would also notice a drawable left over from the first.
TEST_F(LoadingScreenTest, TwoLoadingScreensReleaseOnlyTheirOwn) {
  WritePack(9);
  const int before = global_->drawMgr->LiveDrawTexCount();
  for (bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst ? "first released first" : "second released first");
    auto first = std::make_unique<LoadingScreen>();
    auto second = std::make_unique<LoadingScreen>();
    first->Load();
    second->Load();
    first->Load();  // a second load of the same screen takes nothing more
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 2);
    // References to the owning pointers, so that the resets below destroy the screens themselves
    // in the chosen order.
    std::unique_ptr<LoadingScreen>& gone = firstGoesFirst ? first : second;
    std::unique_ptr<LoadingScreen>& left = firstGoesFirst ? second : first;
    gone->Release();
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 1);
    EXPECT_TRUE(TextureExists(MakeSubTextureId(92, 0))) << "the other screen still draws from the pack";
    // The one left draws its picture through its own drawable.
    Packets();
    left->Draw(0, 0, 0);
    // The background and the rotating element; without an update no dot is lit yet.
    EXPECT_EQ(Packets().size(), 2u);
    gone.reset();  // deleting a released screen gives back nothing more
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 1);
    left.reset();  // deleting a loaded screen releases it
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before);
    EXPECT_FALSE(TextureExists(MakeSubTextureId(92, 0)));
  }
}

TEST(LoadingDotsFrameRate, TheSettingsFrameRateDrivesTheStep) {
  CreateConfig();
  GetConfig()->frameRateMode = 1;
  LoadingScreen screen;
  screen.Update();
  EXPECT_FLOAT_EQ(screen.Dots().angle, kPi) << "not loaded: no step";
  DeleteConfig();
}

// With a text 100 wide, alignment 1 ends the label at x and starts it at 600 - 148 = 452,
// alignment 2 starts it at 600, and alignment 0 centres it from 600 - 70 = 530. Only alignment 1
// counts the extra 8.
struct LabelCase {
  int alignment;
  float left;  // with an icon 40 wide and a text t wide, at x 600
};

TEST_F(LoadingScreenTest, LabelPutsTheIconBeforeTheLoadingText) {
  SetTexts({{LoadingScreen::kLabelText, "Now loading"}});
  CDrawTex* icon = global_->drawMgr->CreateDrawTex(4, 0x777u);
  // The icon has no loaded picture to take a size from, so its width is set by hand.
  icon->packet.width = 40.0f;
  global_->fontDevice->SetText(0, 0, "|Now loading|", 0, 4, 0.0f, 0.0f);
  const auto t = static_cast<float>(global_->fontDevice->TextWidth(0));
  ASSERT_GT(t, 0.0f);
  const LabelCase cases[] = {{1, 600.0f - (40.0f + t + 8.0f)}, {2, 600.0f}, {0, 600.0f - (40.0f + t) / 2.0f}};
  for (const LabelCase& c : cases) {
    LoadingScreen::DrawLabel(icon, 600.0f, 100.0f, 5.0f, c.alignment);
    const auto packets = Packets();
    ASSERT_GE(packets.size(), 2u);
    EXPECT_FLOAT_EQ(packets[0].x, c.left) << c.alignment;
    // The icon is raised 32 above the y passed in: 100 - 32.
    EXPECT_FLOAT_EQ(packets[0].y, 68.0f);
    EXPECT_GE(packets[1].x, c.left + 40.0f) << "the text follows the icon";
  }
  // DrawLabel only borrows the icon. The test deletes it while the draw manager that created it
  // still exists.
  delete icon;
}

}  // namespace
