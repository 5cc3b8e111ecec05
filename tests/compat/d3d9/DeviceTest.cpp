// The device stand-in draws blended, modulated, culled and sampled quads like the original device, on each renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "compat/d3d9/Sprite.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tools/writers/ImageWriter.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace device_test {
namespace {

using namespace testing_graphics;

// Each test runs once per renderer and gets a new device from the constructor, so changed states,
// bound textures and statistics do not carry over between tests.
class DeviceDrawing : public ::testing::TestWithParam<RendererKind> {
 protected:
  DeviceDrawing() : holder_(GetParam()) {}
  Device* device() { return holder_.device(); }

  DeviceHolder holder_;
};

INSTANTIATE_TEST_SUITE_P(Renderers, DeviceDrawing, ::testing::Values(RendererKind::OpenGL, RendererKind::Software),
                         KindName);

// The other tests rely on this: with a different renderer behind the device, their results would
// be credited to the wrong one.
TEST_P(DeviceDrawing, MakesTheRendererAskedFor) { EXPECT_EQ(device()->Renderer(), GetParam()); }

struct BlendCase {
  const char* name;
  uint32_t source;
  uint32_t destination;
  uint32_t expected;  // over 0x204060 with 0x80C08040
  bool exactOnly;     // the software renderer has no such pair
};

TEST_P(DeviceDrawing, BlendsTheQuadListsThreeModes) {
  // Source alpha 0x80 is about one half. For red, normal gives 0xC0 / 2 + 0x20 / 2 = 0x70; one
  // with inverse alpha gives 0xC0 + 0x10 = 0xD0; additive gives 0x60 + 0x20 = 0x80.
  const BlendCase cases[] = {
      {"normal", kBlendSrcAlpha, kBlendInvSrcAlpha, 0x706050, false},
      {"one, inverse source alpha", kBlendOne, kBlendInvSrcAlpha, 0xD0A070, true},
      {"additive", kBlendSrcAlpha, kBlendOne, 0x808080, false},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.exactOnly && !device()->ExactBlending()) {
      continue;
    }
    // Blending reads what is already there, so each case starts from a fresh background.
    device()->Clear(kClearTarget, 0xFF204060, 1.0f, 0);
    device()->SetRenderState(RenderState::SrcBlend, c.source);
    device()->SetRenderState(RenderState::DestBlend, c.destination);
    DrawRect(device(), 10, 10, 20, 20, 0x80C08040);
    EXPECT_TRUE(NearColor(PixelAt(device(), 15, 15), c.expected));
    // (40, 40) is outside the rectangle, which ends at 30, and must keep the background.
    EXPECT_TRUE(NearColor(PixelAt(device(), 40, 40), 0x204060));
  }
}

TEST_P(DeviceDrawing, BlendsAlphaWithTheSameFactorsIntoATarget) {
  if (!device()->ExactBlending()) {
    GTEST_SKIP() << "the software renderer blends alpha its own way";
  }
  Texture* target = nullptr;
  ASSERT_EQ(device()->CreateTexture(32, 32, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target), kOk);
  Surface* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  device()->SetRenderTarget(0, surface);
  // The target starts fully transparent, so the result holds the source's share alone: red 0xFF x
  // 0.5 is 0x80, and alpha 0x80 x 0.5 is 0x40.
  device()->Clear(kClearTarget, 0, 1.0f, 0);
  DrawRect(device(), 0, 0, 16, 16, 0x80FF0000);
  // Source alpha times itself: 0.5 x 0.5 of the alpha lands in the target.
  EXPECT_TRUE(NearColor(PixelAt(device(), 4, 4, surface), 0x40800000, 2, true));
  surface->Release();
  target->Release();
}

TEST_P(DeviceDrawing, ModulatesTheTextureByTheVertexColour) {
  Texture* texture = MakeTexture(device(), hgtools::ImageWriter(4, 4, 0xFFC86432).Picture());
  device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  device()->SetTexture(0, texture);
  DrawRect(device(), 0, 0, 8, 8, 0xFF80FF00);
  device()->SetTexture(0, nullptr);
  // The channels are multiplied as fractions of 255: red 200 x 128 / 255 is 100, or 0x64; green
  // 0x64 x 1 stays 0x64; blue x 0 is 0.
  EXPECT_TRUE(NearColor(PixelAt(device(), 3, 3), 0x646400));
  texture->Release();
}

TEST_P(DeviceDrawing, PlainRectanglesAndTrianglesDrawInTheOrderAsked) {
  // Some quads may be blitted and others rasterised; whichever way, a later
  // quad lands over an earlier one.
  Texture* texture = MakeTexture(device(), hgtools::ImageWriter(8, 8, 0xFF0000FF).Picture());
  device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  device()->SetTexture(0, texture);
  DrawRect(device(), 0, 0, 16, 16, 0xFFFFFFFF, 0, 0, 1, 1);  // scaled: blue
  device()->SetTexture(0, nullptr);
  DrawRect(device(), 4, 4, 8, 8, 0xFFFF0000);               // a plain fill: red
  device()->SetTexture(0, texture);
  DrawRect(device(), 8.5f, 8.5f, 8, 8, 0xFF00FF00, 0, 0, 1, 1);  // off whole pixels, tinted green: black
  DrawRect(device(), 8, 4, 8, 8, 0xFFFFFFFF, 0.01f / 8, 0.01f / 8, 1, 1);  // texel for texel, over both: blue
  device()->SetTexture(0, nullptr);
  // Each pixel has a different stack of quads. (2, 2) has the first alone, (5, 5) the red fill
  // over it, (14, 14) the tinted quad over the first, (9, 5) the last quad over the red, and (10,
  // 10) all four, with the last on top.
  EXPECT_TRUE(NearColor(PixelAt(device(), 2, 2), 0x0000FF));
  EXPECT_TRUE(NearColor(PixelAt(device(), 5, 5), 0xFF0000));
  EXPECT_TRUE(NearColor(PixelAt(device(), 14, 14), 0x000000));
  EXPECT_TRUE(NearColor(PixelAt(device(), 9, 5), 0x0000FF));
  EXPECT_TRUE(NearColor(PixelAt(device(), 10, 10), 0x0000FF));
  texture->Release();
}

TEST_P(DeviceDrawing, SamplesTexelsOneToOneWithTheNearEdgeBias) {
  // Four columns of four texels: red, green, blue, white.
  hgtools::ImageWriter columns(16, 4);
  const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  for (int k = 0; k < 4; ++k) {
    columns.Fill(4 * k, 0, 4, 4, colours[k]);
  }
  Texture* texture = MakeTexture(device(), columns.Picture());
  device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  device()->SetTexture(0, texture);
  // Direct3D 9 puts pixel centres on whole coordinates, so the first column samples exactly at u0.
  // Starting 0.01 texel in keeps it off the texel's edge. The last column samples at 0.01 + 15 x
  // 15.99 / 16, about 15.0006, still inside texel 15.
  DrawRect(device(), 8, 8, 16, 4, 0xFFFFFFFF, 0.01f / 16, 0.01f / 4, 1, 1);
  // The right half only: texels 8 to 15 drawn 8 wide.
  DrawRect(device(), 40, 8, 8, 4, 0xFFFFFFFF, 8.01f / 16, 0.01f / 4, 1, 1);
  device()->SetTexture(0, nullptr);
  // SDL's software rasteriser rounds texture coordinates to whole texels and
  // may show the left neighbour on a cell's first column; OpenGL is exact.
  const bool exact = device()->Renderer() == RendererKind::OpenGL;
  for (int x = 0; x < 16; ++x) {
    if (!exact && x % 4 == 0) {
      continue;
    }
    EXPECT_TRUE(NearColor(PixelAt(device(), 8 + x, 9), colours[x / 4], 0)) << "column " << x;
  }
  for (int x = 0; x < 8; ++x) {
    if (!exact && x % 4 == 0) {
      continue;
    }
    // The quad starts at texel 8, which is the third colour, so its columns 0 to 3 are blue and 4
    // to 7 white.
    EXPECT_TRUE(NearColor(PixelAt(device(), 40 + x, 10), colours[2 + x / 4], 0)) << "column " << x;
  }
  texture->Release();
}

TEST_P(DeviceDrawing, ClockwiseCullingDropsMirroredQuads) {
  device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  device()->SetRenderState(RenderState::CullMode, kCullClockwise);
  device()->ResetStats();
  DrawRect(device(), 10, 10, 10, 10, 0xFFFFFFFF);   // as the quad list lays quads out
  DrawRect(device(), 60, 10, -10, 10, 0xFFFFFFFF);  // mirrored: right to left
  // Culling is counted in triangles, so one mirrored quad adds 2. The count would be the same if
  // each quad lost one triangle, so the pixels are checked as well.
  EXPECT_EQ(device()->Stats().culled, 2u);
  EXPECT_TRUE(NearColor(PixelAt(device(), 15, 15), 0xFFFFFF));
  // The negative width makes the quad cover x from 50 to 60, so this pixel would be white if the
  // quad were drawn.
  EXPECT_TRUE(NearColor(PixelAt(device(), 55, 15), 0x000000));
  // The opposite mode drops the ordinary layout instead.
  device()->SetRenderState(RenderState::CullMode, kCullCounterClockwise);
  DrawRect(device(), 80, 10, 10, 10, 0xFFFFFFFF);
  EXPECT_TRUE(NearColor(PixelAt(device(), 85, 15), 0x000000));
}

TEST_P(DeviceDrawing, ComposesARenderTargetOntoTheBackBuffer) {
  Texture* target = nullptr;
  ASSERT_EQ(device()->CreateTexture(32, 32, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target), kOk);
  Surface* saved = nullptr;
  Surface* surface = nullptr;
  // The current target is kept so that it can be set again before the texture is drawn from. The
  // getter hands out a reference, hence the release of saved.
  device()->GetRenderTarget(0, &saved);
  target->GetSurfaceLevel(0, &surface);
  device()->SetRenderTarget(0, surface);
  device()->Clear(kClearTarget, 0, 1.0f, 0);
  DrawRect(device(), 4, 4, 8, 8, 0xFFFF0000);
  device()->SetRenderTarget(0, saved);
  saved->Release();
  surface->Release();

  device()->Clear(kClearTarget, 0xFF0000FF, 1.0f, 0);
  device()->SetTexture(0, target);
  DrawRect(device(), 50, 50, 32, 32, 0xFFFFFFFF);
  device()->SetTexture(0, nullptr);
  // The quad sits at (50, 50) unscaled, so this is the target's pixel (5, 5), inside the red
  // square from 4 to 12. (70, 70) is its pixel (20, 20), still at alpha 0, where the blue shows
  // through.
  EXPECT_TRUE(NearColor(PixelAt(device(), 55, 55), 0xFF0000));
  EXPECT_TRUE(NearColor(PixelAt(device(), 70, 70), 0x0000FF));  // transparent part of the target
  target->Release();
}

TEST_P(DeviceDrawing, UnlockedPixelsReachTheScreen) {
  Texture* texture = MakeTexture(device(), hgtools::ImageWriter(8, 8, 0xFF000000).Picture());
  LockedRect locked;
  const Rect corner{2, 2, 4, 4};
  ASSERT_EQ(texture->LockRect(0, &locked, &corner, 0), kOk);
  // The pitch is that of a whole texture row, 8 pixels x 4 bytes, although only a corner is
  // locked. The returned bits start at the corner, so index 0 is pixel (2, 2).
  EXPECT_EQ(locked.pitch, 32);
  static_cast<uint32_t*>(locked.bits)[0] = 0xFF00FF00;
  // The refused second lock does not disturb the first: the pixel written above still reaches the
  // screen after the unlock.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), kInvalidCall);  // already locked
  texture->UnlockRect(0);
  device()->SetTexture(0, texture);
  DrawRect(device(), 0, 0, 8, 8, 0xFFFFFFFF);
  device()->SetTexture(0, nullptr);
  EXPECT_TRUE(NearColor(PixelAt(device(), 2, 2), 0x00FF00));
  EXPECT_TRUE(NearColor(PixelAt(device(), 3, 3), 0x000000));
  texture->Release();
}

TEST_P(DeviceDrawing, ScaledSpriteBatchMovesAndGrows) {
  Texture* texture = MakeTexture(device(), hgtools::ImageWriter(4, 4, 0xFFFFFFFF).Picture());
  compat::d3dx::Sprite* sprite = nullptr;
  ASSERT_EQ(compat::d3dx::CreateSprite(device(), &sprite), kOk);
  device()->Clear(kClearTarget, 0xFF000000, 1.0f, 0);
  // Set to something other than the holder's value, so that the check after End can tell whether
  // the batch restored the caller's state.
  device()->SetRenderState(RenderState::SrcBlend, kBlendOne);
  Matrix scale;
  compat::d3dx::MatrixScaling(&scale, 2, 2, 1);
  sprite->SetTransform(&scale);
  sprite->Begin(compat::d3dx::kSpriteAlphaBlend);
  const Vector3 position{10, 10, 0};
  sprite->Draw(texture, nullptr, nullptr, &position, 0xFFFF8000);
  sprite->End();
  // The transform scales position and size alike: the sprite starts at 10 x 2 = 20 and is 4 x 2 =
  // 8 wide, covering 20 to 27. So 27 is the last pixel inside, while 19 and 28 are just outside.
  EXPECT_TRUE(NearColor(PixelAt(device(), 20, 20), 0xFF8000));
  EXPECT_TRUE(NearColor(PixelAt(device(), 27, 27), 0xFF8000));
  EXPECT_TRUE(NearColor(PixelAt(device(), 28, 28), 0x000000));
  EXPECT_TRUE(NearColor(PixelAt(device(), 19, 19), 0x000000));
  EXPECT_EQ(device()->GetRenderState(RenderState::SrcBlend), uint32_t(kBlendOne));  // given back
  sprite->Release();
  texture->Release();
}

TEST_P(DeviceDrawing, WritesTheBackBufferAsPng) {
  device()->Clear(kClearTarget, 0xFF102030, 1.0f, 0);
  DrawRect(device(), 0, 0, 64, 48, 0xFFFFCC00);
  // The renderer's name is part of the file name, so the two runs of this test do not write to the
  // same file.
  const std::string path = (std::filesystem::path(::testing::TempDir()) /
                            (std::string("capture_") + RendererKindName(GetParam()) + ".png"))
                               .string();
  ASSERT_TRUE(device()->SaveBackBufferPng(path));
  compat::image::Image picture;
  ASSERT_TRUE(compat::image::Decode(ReadWholeFile(path), picture));
  EXPECT_EQ(picture.width, 128u);
  EXPECT_EQ(picture.height, 96u);
  // PNG is lossless, so the colours are compared exactly, including the opaque alpha. (10, 10) is
  // inside the 64 x 48 rectangle and (100, 80) outside it.
  EXPECT_EQ(picture.At(10, 10), 0xFFFFCC00u);
  EXPECT_EQ(picture.At(100, 80), 0xFF102030u);
}

}  // namespace
}  // namespace device_test
