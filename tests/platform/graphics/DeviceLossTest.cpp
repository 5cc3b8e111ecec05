// A lost device: the manager lets its device objects and atlases go, the device resets, and the next frame looks as before.
#include <gtest/gtest.h>

#include "tests/platform/graphics/GraphicsFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace device_loss_test {
namespace {

using namespace testing_graphics;

class DeviceLoss : public GraphicsTest {
 protected:
  DeviceLoss() : GraphicsTest(RendererKind::OpenGL, 320, 200) {}

  // A frame with the atlas, its second cell on its own, and a character target.
  compat::image::Image DrawFrame() {
    EXPECT_EQ(device()->BeginScene(), kOk);
    graphics_.RebuildAllFlaggedCats();
    graphics_.BeginFrame();
    graphics_.BeginRenderTarget(0, true);
    const SpriteRegion region{0, 0, 16, 8, 0, 0, 0};
    graphics_.DrawSpriteRegions(96, 128, graphics_.GetTexture(MakeSubTextureId(18, 0)), 0, 0, 0, 0xFFFFFFFF, 1,
                                &region);
    graphics_.EndRenderTarget();
    AddTexturedQuad(false, MakeSubTextureId(18, 0), 10, 10, 80, 8, 0, 0, 80, 8);
    AddTexturedQuad(false, MakeSubTextureId(18, 0), 10, 30, 16, 16, 8, 0, 8, 8);
    graphics_.AddQuad(100, 0, 128, 160, 0.5f, 0xFFFFFFFF, 0, 0, 128, 160, SmallTargetId(0), false);
    graphics_.FlushQuads();
    graphics_.PresentFrame();
    EXPECT_EQ(device()->EndScene(), kOk);
    return Capture();
  }

  // What the shell does when the window is shown again after the loss.
  void ResetDevice() {
    graphics_.ReleaseDeviceObjects();
    graphics_.MarkAllAtlasesForRebuild();
    PresentParameters parameters = device()->Parameters();
    ASSERT_EQ(device()->Reset(&parameters), kOk);
    holder_.SetGameStates();
    graphics_.RestoreDeviceObjects();
  }
};

TEST_F(DeviceLoss, RebuiltAtlasesDrawTheSamePicture) {
  hgtools::ContainerWriter children;
  const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                              0xFFFF00FF, 0xFF808080, 0xFFFFFFFF, 0xFF804020, 0xFF204080};
  for (int i = 0; i < 10; ++i) {
    children.Add("cell" + std::to_string(i), "png", ImageBytes("png", 8, 8, colours[i]));
  }
  hgtools::ContainerWriter pack;
  pack.Add("atlas", "cat", children);
  folder_.Write("res/texture/frames.bin", pack.Bytes());
  ASSERT_EQ(graphics_.LoadSlot("res/texture/frames.bin", 18), 1);
  ASSERT_EQ(BuildCat(18, "atlas"), 0);
  ASSERT_EQ(BuildCat(18, "atlas"), 0);  // held twice: still let go for the reset

  const compat::image::Image before = DrawFrame();
  EXPECT_TRUE(NearColor(before.At(11, 11), 0xFF0000));
  EXPECT_TRUE(NearColor(before.At(20, 40), 0x00FF00));
  EXPECT_TRUE(NearColor(before.At(100 + 60, 94), 0xFF0000));  // the target's region, left half

  device()->SimulateDeviceLoss();
  EXPECT_EQ(device()->Present(), kDeviceLost);
  ResetDevice();
  EXPECT_EQ(device()->Present(), kOk);
  EXPECT_TRUE(graphics_.GetCatEntry(18, 0).rebuild);
  EXPECT_EQ(graphics_.GetCatEntry(18, 0).texture, nullptr);

  const compat::image::Image after = DrawFrame();
  EXPECT_FALSE(graphics_.GetCatEntry(18, 0).rebuild);
  EXPECT_EQ(graphics_.GetCatEntry(18, 0).referenceCount, 2);
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  for (size_t i = 0; i < before.pixels.size(); ++i) {
    ASSERT_TRUE(NearColor(after.pixels[i], before.pixels[i], 0))
        << "pixel " << i % after.width << "," << i / after.width;
  }
}

// The manager's own render targets are the eight character targets and the
// two classic ones; text draws straight through the scaled sprite and needs
// no target of its own. All of them go before a reset and come back after.
TEST_F(DeviceLoss, TheManagersTargetsGoAndComeBackWithTheDevice) {
  constexpr uint32_t kTargets = 2 * CWin32Graphics::kTargetCount + 2;
  EXPECT_EQ(device()->LiveDefaultPoolTextures(), kTargets);
  graphics_.ReleaseDeviceObjects();
  EXPECT_EQ(device()->LiveDefaultPoolTextures(), 0u);
  ResetDevice();
  EXPECT_EQ(device()->LiveDefaultPoolTextures(), kTargets);
  EXPECT_NE(graphics_.GetTexture(SmallTargetId(3)), nullptr);
  EXPECT_NE(graphics_.GetTexture(LargeTargetId(3)), nullptr);
}

TEST_F(DeviceLoss, ABuiltAtlasLeftAliveBlocksTheReset) {
  hgtools::ContainerWriter children;
  children.Add("only", "png", ImageBytes("png", 4, 4, 0xFFFFFFFF));
  hgtools::ContainerWriter pack;
  pack.Add("atlas", "cat", children);
  folder_.Write("res/texture/one.bin", pack.Bytes());
  ASSERT_EQ(graphics_.LoadSlot("res/texture/one.bin", 3), 1);
  ASSERT_EQ(BuildCat(3, "atlas"), 0);
  hgtools::LogCapture log;
  graphics_.ReleaseDeviceObjects();
  PresentParameters parameters = device()->Parameters();
  EXPECT_EQ(device()->Reset(&parameters), kInvalidCall);  // the device asks for every target gone
  graphics_.MarkAtlasesForRebuild(3);
  EXPECT_EQ(device()->Reset(&parameters), kOk);
}

}  // namespace
}  // namespace device_loss_test
