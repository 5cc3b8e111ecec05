// The quad list: capacity, vertex layout, the packet adapter, and what the flush puts on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/graphics/GraphicsFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace quad_list_test {
namespace {

using namespace testing_graphics;

constexpr float kHalfPi = 1.5707963f;

class QuadList : public GraphicsTest {
 protected:
  // The newest quad at the time of the call, so it must be called again after another quad is
  // added. The list must not be empty, since the index would then be -1.
  const TexQuad& Last() { return *graphics_.Quad(graphics_.QuadCount() - 1); }
};

TEST_F(QuadList, RefusesThe4097thQuad) {
  for (int i = 0; i < CWin32Graphics::kQuadCapacity; ++i) {
    // The add functions return the new quad's index, counted from 0 since the last flush.
    ASSERT_EQ(AddColorQuad(false, 0xFFFFFFFF, 0, 0, 1, 1, true), i);
  }
  EXPECT_EQ(AddColorQuad(false, 0xFFFFFFFF, 0, 0, 1, 1, true), -1);
  EXPECT_EQ(graphics_.QuadCount(), 4096);
  device()->ResetStats();
  graphics_.FlushQuads();
  // Each quad is its own draw call; neighbours with equal states are not merged.
  EXPECT_EQ(device()->Stats().drawCalls, 4096u);
  EXPECT_EQ(graphics_.QuadCount(), 0);
  for (int index : {-1, 0, 5000}) {  // the list is empty again: every index is out of range
    // The setters ignore an index out of range. That includes the -1 returned by a full list, so
    // callers can pass an add's result straight on without checking it.
    graphics_.SetQuadColor(index, 0);
    graphics_.SetQuadBlend(index, 2);
    graphics_.RotateQuad(index, 0, 0, 1);
    graphics_.ScaleQuad(index, 0, 0, 2, 2);
  }
}

TEST_F(QuadList, LaysVerticesOutAsAStripWithBiasedNearEdges) {
  WriteImage("res/texture/sheet.png", 16, 8, 0xFFFFFFFF);
  ASSERT_EQ(graphics_.CreateTex(3, "res/texture/sheet.png"), 1);
  const int index = graphics_.AddQuad(10, 20, 30, 40, 0.25f, 0xFF112233, 4, 2, 8, 4, 3, true);
  const TexQuad& quad = *graphics_.Quad(index);
  // The vertices run top-left, bottom-left, top-right, bottom-right. The near source edges are
  // moved in by 0.01 texel and the far ones are not: on the 16-texel-wide sheet u goes from (4 +
  // 0.01) / 16 to (4 + 8) / 16.
  const float expected[4][4] = {// x, y, u, v
                                {10, 20, 4.01f / 16, 2.01f / 8},
                                {10, 60, 4.01f / 16, 6.0f / 8},
                                {40, 20, 12.0f / 16, 2.01f / 8},
                                {40, 60, 12.0f / 16, 6.0f / 8}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quad.vertices[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(quad.vertices[i].y, expected[i][1]);
    EXPECT_FLOAT_EQ(quad.vertices[i].u, expected[i][2]);
    EXPECT_FLOAT_EQ(quad.vertices[i].v, expected[i][3]);
    EXPECT_FLOAT_EQ(quad.vertices[i].z, 0.25f);
    EXPECT_EQ(quad.vertices[i].color, 0xFF112233u);
  }
  EXPECT_EQ(quad.classicTarget, 1);
  EXPECT_EQ(quad.camera, 1);
  // The arguments are in reading order but the vertices go down the left edge first, so the second
  // colour lands in vertex 2 and the third in vertex 1.
  graphics_.SetQuadColors(index, 1, 2, 3, 4);  // top-left, top-right, bottom-left, bottom-right
  EXPECT_EQ(quad.vertices[0].color, 1u);
  EXPECT_EQ(quad.vertices[1].color, 3u);
  EXPECT_EQ(quad.vertices[2].color, 2u);
  EXPECT_EQ(quad.vertices[3].color, 4u);

  // Texture id -1 means no texture; there is no size to divide by, and u stays 0.
  const int plain = AddTexturedQuad(false, -1, 0, 0, 5, 5, 0, 0, 5, 5);
  EXPECT_EQ(graphics_.Quad(plain)->texture, nullptr);
  EXPECT_EQ(graphics_.Quad(plain)->camera, 0);
  EXPECT_EQ(graphics_.Quad(plain)->vertices[3].u, 0.0f);
}

TEST_F(QuadList, TurnsAndScalesAboutPivots) {
  const int index = AddColorQuad(false, 0xFFFFFFFF, 1, 0, 1, 1, true);
  // With y pointing down, a positive angle turns counter-clockwise on screen: x' = x cos + y sin
  // and y' = y cos - x sin.
  graphics_.RotateQuad(index, 0, 0, kHalfPi);
  EXPECT_NEAR(Last().vertices[0].x, 0, 1e-5);  // (1, 0) turns to (0, -1)
  EXPECT_NEAR(Last().vertices[0].y, -1, 1e-5);
  // A negative factor mirrors about the pivot: y goes from -1 to -1 * -3 = 3.
  graphics_.ScaleQuad(index, 0, 0, 2, -3);
  EXPECT_NEAR(Last().vertices[0].y, 3, 1e-5);
}

TEST_F(QuadList, AdaptsDrawRequests) {
  SpriteRecord record;
  record.x = 100;
  record.y = 50;
  record.offsetX = -10;
  record.offsetY = -20;
  record.width = 20;
  record.height = 40;
  record.blend = 3;
  record.colors[0] = 0xA, record.colors[1] = 0xB, record.colors[2] = 0xC, record.colors[3] = 0xD;
  ASSERT_EQ(DrawSpriteRecord(record), 0);
  // The corner is the position plus the offset, 100 - 10 = 90 across and 50 - 20 = 30 down; the
  // bottom edge is then 30 + 40 = 70.
  EXPECT_FLOAT_EQ(Last().vertices[0].x, 90);
  EXPECT_FLOAT_EQ(Last().vertices[3].y, 70);
  // The record's blend of 3 reaches the quad as 0, while the 2 set further down is passed through
  // unchanged.
  EXPECT_EQ(Last().blend, 0);
  // Record colours are in reading order as well, so colors[2], the bottom-left one, ends in vertex
  // 1.
  EXPECT_EQ(Last().vertices[1].color, 0xCu);

  record.scaleX = 2;
  record.scaleY = 0.5f;
  record.blend = 2;
  DrawSpriteRecord(record);  // scaled about the position
  // Scaling multiplies the offset from the position, not the quad about its own corner: 100 - 10 *
  // 2 = 80 and 50 - 20 * 0.5 = 40.
  EXPECT_FLOAT_EQ(Last().vertices[0].x, 80);
  EXPECT_FLOAT_EQ(Last().vertices[0].y, 40);
  EXPECT_EQ(Last().blend, 2);

  record.scaleX = record.scaleY = 1;
  // In this mode pivotX and pivotY are not a point but the cosine and sine of the turn, and the
  // turn is about the record's position.
  record.pivotMode = 3;  // a zero (cosine, sine) pair turns nothing
  DrawSpriteRecord(record);
  EXPECT_FLOAT_EQ(Last().vertices[0].x, 90);
  record.pivotX = 0;
  record.pivotY = 1;  // a quarter turn about the centre (100, 50)
  DrawSpriteRecord(record);
  // The corner's offset (-10, -20) from (100, 50) turns to (-20, 10), which gives (80, 60).
  EXPECT_NEAR(Last().vertices[0].x, 80, 1e-4);
  EXPECT_NEAR(Last().vertices[0].y, 60, 1e-4);

  // In this mode pivotX and pivotY are a screen point and the angle comes from rotation, in
  // radians.
  record.pivotMode = 2;
  record.pivotX = 0;
  record.pivotY = 0;
  record.rotation = kHalfPi;
  DrawSpriteRecord(record);  // about the screen origin: (90, 30) goes to (30, -90)
  EXPECT_NEAR(Last().vertices[0].x, 30, 1e-3);
  EXPECT_NEAR(Last().vertices[0].y, -90, 1e-3);
}

TEST_F(QuadList, BeamsStandOnTheirStartAndPointAtTheirEnd) {
  SpriteRecord beam;
  beam.kind = 6;
  beam.offsetX = 0;
  beam.offsetY = 0;
  // For this kind the offset is the beam's start, width and height give its end, and sourceWidth
  // is its thickness. From (0, 0) to (0, -10) with thickness 4, the quad spans x from -2 to 2 and
  // y from -10 to 0.
  beam.width = 0;
  beam.height = -10;
  beam.sourceWidth = 4;
  ASSERT_EQ(DrawSpriteRecord(beam), 0);
  EXPECT_NEAR(Last().vertices[0].x, -2, 1e-5);
  EXPECT_NEAR(Last().vertices[0].y, -10, 1e-5);
  EXPECT_NEAR(Last().vertices[3].x, 2, 1e-5);
  EXPECT_NEAR(Last().vertices[3].y, 0, 1e-5);
  graphics_.AddBeam(-1, 0, 0, 10, 0, 4);  // pointing right: its far end lies at (10, 0)
  // Vertices 0 and 2 are the two corners of the quad's top edge, which is the beam's far end, so
  // their midpoint is the tip.
  const float tipX = (Last().vertices[0].x + Last().vertices[2].x) / 2;
  const float tipY = (Last().vertices[0].y + Last().vertices[2].y) / 2;
  EXPECT_NEAR(tipX, 10, 1e-4);
  EXPECT_NEAR(tipY, 0, 1e-4);
}

TEST_F(QuadList, FillsCanvasCellsInsideTheCanvasOnly) {
  WriteImage("res/texture/white.bmp", 16, 16, 0xFFFFFFFF);
  ASSERT_EQ(graphics_.CreateTex(84, "res/texture/white.bmp"), 1);
  graphics_.ColorTableEntry(7) = 0xFF00FF00;
  // The first argument is the row and the second the column: this starts at row 14, column 13, and
  // of the 5 by 5 cells only columns 13 to 15 and rows 14 to 15 fall on the 16 by 16 canvas. The
  // 0x100 bit in the colour is not part of the table index.
  FillTextureCells(14, 13, 5, 5, 0x107);  // colour index 7; runs past the right and bottom edges
  FillTextureCells(-3, -3, 2, 2, 7);      // wholly outside
  const compat::image::Image canvas = Pixels(84);
  EXPECT_EQ(canvas.At(13, 14), 0xFF00FF00u);
  EXPECT_EQ(canvas.At(15, 15), 0xFF00FF00u);
  EXPECT_EQ(canvas.At(12, 14), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.At(15, 13), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFFFu);
}

// --- On screen ---

class QuadPixels : public GraphicsTest {
 protected:
  // The back buffer is 80 pixels wider and 40 taller than 1280 by 720, which leaves room for a
  // letterbox of 40 and 20 on each side.
  QuadPixels() : GraphicsTest(RendererKind::OpenGL, 1360, 760) {}

  void Frame() {
    graphics_.BeginFrame();
  }
  ::testing::AssertionResult At(const compat::image::Image& picture, int x, int y, uint32_t rgb) {
    return NearColor(picture.At(uint32_t(x), uint32_t(y)), rgb);
  }
};

TEST_F(QuadPixels, CameraZoomTiltAndShakeMoveOnlyCameraQuads) {
  Frame();
  // Zoom scales about the given point: 640 + (645 - 640) * 2 = 650, and the far edge at 655 goes
  // to 670.
  graphics_.SetZoom(640, 360, 2);
  AddColorQuad(false, 0xFFFF0000, 645, 365, 10, 10, true);  // lands at 650-670, 370-390
  const int tilted = AddColorQuad(false, 0xFF0000FF, 100, 100, 20, 20, false);
  graphics_.SetQuadTilt(tilted, true);  // amount and scale 1: stays put
  graphics_.FlushQuads();
  compat::image::Image picture = Capture();
  EXPECT_TRUE(At(picture, 651, 371, 0xFF0000));
  EXPECT_TRUE(At(picture, 669, 389, 0xFF0000));
  EXPECT_TRUE(At(picture, 648, 368, 0x000000));
  EXPECT_TRUE(At(picture, 101, 101, 0x0000FF));
  EXPECT_TRUE(At(picture, 119, 119, 0x0000FF));
  EXPECT_TRUE(At(picture, 121, 121, 0x000000));

  Frame();
  graphics_.SetZoom(0, 0, 1);
  graphics_.SetCameraOffset(100, 50);
  // Set after the frame has begun and still applied, so the shake is not read in BeginFrame.
  // Camera offset and shake are both subtracted: 300 - 100 - 5 = 195 and 300 - 50 + 5 = 255.
  environment_.shakeX = 5;
  environment_.shakeY = -5;
  AddColorQuad(false, 0xFF00FF00, 300, 300, 10, 10, true);   // to 195, 255
  AddColorQuad(false, 0xFFFFFFFF, 300, 300, 10, 10, false);  // stays
  graphics_.FlushQuads();
  picture = Capture();
  EXPECT_TRUE(At(picture, 197, 257, 0x00FF00));
  EXPECT_TRUE(At(picture, 302, 302, 0xFFFFFF));
}

TEST_F(QuadPixels, FullScreenLetterboxShiftsEveryQuad) {
  environment_.letterboxX = 40;
  environment_.letterboxY = 20;
  Frame();
  // Not a camera quad, yet it moves: the letterbox applies to both kinds, whereas zoom, camera
  // offset and shake leave this kind alone.
  AddColorQuad(false, 0xFFFFFF00, 0, 0, 10, 10, false);
  graphics_.FlushQuads();
  const compat::image::Image picture = Capture();
  EXPECT_TRUE(At(picture, 40, 20, 0xFFFF00));
  EXPECT_TRUE(At(picture, 49, 29, 0xFFFF00));
  EXPECT_TRUE(At(picture, 39, 19, 0x000000));
  EXPECT_TRUE(At(picture, 50, 30, 0x000000));
}

TEST_F(QuadPixels, BlendModesDoNotDependOnTheQuadBefore) {
  Frame();
  AddColorQuad(false, 0xFF204060, 0, 0, 1360, 760, false);
  // Worked on the red channel, source 0xC0 at about half alpha over 0x20. Mode 0 mixes them, 0x60
  // + 0x10 = 0x70. Mode 1 adds the full source to the dimmed background, 0xC0 + 0x10 = 0xD0. Mode
  // 2 adds the dimmed source to the full background, 0x60 + 0x20 = 0x80. Mode 7 gives the same
  // result as mode 0.
  struct Case {
    int mode;
    int before;  // the mode of a faint quad drawn first
    uint32_t expected;
  } cases[] = {{0, 0, 0x706050}, {1, 0, 0xD0A070}, {1, 2, 0xD0A070}, {2, 0, 0x808080}, {7, 2, 0x706050}};
  int x = 0;
  for (const Case& c : cases) {
    // Fully transparent and placed well below the sampled row, so it cannot change the expected
    // colour itself; what it can do is leave its blend states behind for the quad drawn next.
    graphics_.SetQuadBlend(AddColorQuad(false, 0x00000000, float(x), 500, 5, 5, false), c.before);
    graphics_.SetQuadBlend(AddColorQuad(false, 0x80C08040, float(x), 0, 40, 40, false), c.mode);
    x += 50;
  }
  graphics_.FlushQuads();
  const compat::image::Image picture = Capture();
  x = 0;
  for (const Case& c : cases) {
    EXPECT_TRUE(At(picture, x + 20, 20, c.expected)) << "mode " << c.mode << " after mode " << c.before;
    x += 50;
  }
}

TEST_F(QuadPixels, CulledQuadsVanishWhenMirrored) {
  Frame();
  for (int cull = 0; cull < 2; ++cull) {
    const float x = 100.0f + 100.0f * float(cull);
    const int index = AddColorQuad(false, 0xFFFFFFFF, x, 100, 20, 20, false);
    // Mirroring about the quad's own centre covers the same pixels but reverses the winding, so a
    // missing quad can only be due to culling.
    graphics_.ScaleQuad(index, x + 10, 110, -1, 1);
    graphics_.SetQuadCull(index, cull == 1);
  }
  graphics_.FlushQuads();
  const compat::image::Image picture = Capture();
  EXPECT_TRUE(At(picture, 110, 110, 0xFFFFFF));
  EXPECT_TRUE(At(picture, 210, 110, 0x000000));
}

TEST_F(QuadPixels, SourceRectanglesPickTheirTexels) {
  hgtools::ImageWriter columns(16, 4);
  const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  for (int k = 0; k < 4; ++k) {
    columns.Fill(4 * k, 0, 4, 4, colours[k]);
  }
  folder_.Write("res/texture/columns.png", columns.Png());
  ASSERT_EQ(graphics_.CreateTex(4, "res/texture/columns.png"), 1);
  Frame();
  // The source starts at texel 8, the third 4-texel column, so the first four pixels are blue and
  // the next four white, as colours[2 + x / 4] expects.
  AddTexturedQuad(false, 4, 10, 10, 8, 4, 8, 0, 8, 4);    // texels 8-15 one to one
  AddTexturedQuad(false, 4, 10, 30, 32, 8, 0, 0, 16, 4);  // the whole sheet at twice the size
  graphics_.SetQuadColor(AddTexturedQuad(false, 4, 10, 50, 16, 4, 0, 0, 16, 4), 0xFF808080);
  graphics_.FlushQuads();
  const compat::image::Image picture = Capture();
  for (int x = 0; x < 8; ++x) {
    EXPECT_TRUE(NearColor(picture.At(uint32_t(10 + x), 11), colours[2 + x / 4], 0)) << x;
  }
  for (int x = 0; x < 32; ++x) {
    // At twice the size each column covers 8 pixels. The match must be exact, so neither filtering
    // nor the 0.01 texel bias may let a neighbouring column bleed in.
    EXPECT_TRUE(NearColor(picture.At(uint32_t(10 + x), 35), colours[x / 8], 0)) << x;
  }
  EXPECT_TRUE(At(picture, 11, 51, 0x800000));  // modulated by the vertex colour
}

TEST_F(QuadPixels, ClassicQuadsAreStretchedFrom480x270AtTheLetterbox) {
  environment_.letterboxX = 40;
  environment_.letterboxY = 20;
  graphics_.SetClassicGraphics(true);
  Frame();
  AddColorQuad(true, 0xFFFF0000, 0, 0, 240, 135, false);          // the small picture's top-left quarter
  AddColorQuad(false, 0xFF00FF00, 1000, 600, 40, 40, false);     // the full-size overlay
  graphics_.FlushQuads();
  graphics_.PresentFrame();
  const compat::image::Image picture = Capture();
  EXPECT_TRUE(At(picture, 41, 21, 0xFF0000));
  // The 480 by 270 picture is enlarged by 8/3, so 240 by 135 becomes 640 by 360 and, moved by the
  // letterbox, ends at (680, 380). This point lies just inside that corner and the next one just
  // outside.
  EXPECT_TRUE(At(picture, 678, 378, 0xFF0000));
  EXPECT_TRUE(At(picture, 683, 383, 0x000000));
  EXPECT_TRUE(At(picture, 38, 18, 0x000000));
  // The overlay keeps its size and is just shifted by the letterbox, from (1000, 600) to (1040,
  // 620).
  EXPECT_TRUE(At(picture, 1041, 621, 0x00FF00));
  EXPECT_TRUE(At(picture, 1078, 658, 0x00FF00));
  EXPECT_TRUE(At(picture, 1082, 662, 0x000000));

  // The frame as a bug report would carry it.
  const std::string path = ::testing::TempDir() + "classic_frame.png";
  ASSERT_TRUE(device()->SaveBackBufferPng(path));
  compat::image::Image saved;
  ASSERT_TRUE(compat::image::Decode(ReadWholeFile(path), saved));
  EXPECT_EQ(saved.width, 1360u);
  EXPECT_EQ(saved.height, 760u);
  EXPECT_EQ(saved.At(41, 21), 0xFFFF0000u);
}

TEST_F(QuadPixels, CharacterTargetsComposeRegionRows) {
  hgtools::ImageWriter sheet(32, 16, 0xFF0000FF);
  sheet.Fill(16, 0, 16, 16, 0xFFFFFF00);
  folder_.Write("res/texture/parts.png", sheet.Png());
  ASSERT_EQ(graphics_.CreateTex(47, "res/texture/parts.png"), 1);
  // The first four numbers are the source rectangle on the sheet; the fifth and sixth move the
  // part away from the centre of its cell.
  const SpriteRegion regions[2] = {{0, 0, 16, 16, 0, 0, 0}, {16, 0, 16, 16, 4, -8, 90}};
  Frame();
  graphics_.BeginRenderTarget(1, true);
  // Already false right after the begin, before anything has been drawn into the target.
  EXPECT_FALSE(graphics_.IsTargetFresh(1, true));
  graphics_.DrawSpriteRegions(96, 128, graphics_.GetTexture(47), 500, 500, 0, 0xFFFFFFFF, 2, regions);
  graphics_.EndRenderTarget();
  // Small targets: cells 128 apart, the first row's centre line at 96.
  const compat::image::Image target = Pixels(SmallTargetId(1));
  // The first part is centred on (64, 96) and reaches from 56 to 72 across, so the 500, 500 passed
  // above does not shift parts within the target.
  EXPECT_TRUE(NearColor(target.At(64, 96), 0x0000FF));
  EXPECT_TRUE(NearColor(target.At(57, 89), 0x0000FF));
  // The second cell's centre is 64 + 128 = 192 across; the region's own 4 and -8 bring the part to
  // (196, 88).
  EXPECT_TRUE(NearColor(target.At(196, 88), 0xFFFF00));
  EXPECT_EQ(target.At(64, 110), 0u);

  // Target ids are negative: they reach the list through AddQuad (a negative id
  // given to AddTexturedQuad means no texture).
  graphics_.AddQuad(0, 0, 512, 640, 0.5f, 0xFFFFFFFF, 0, 0, 512, 640, SmallTargetId(1), false);
  graphics_.FlushQuads();
  const compat::image::Image picture = Capture();
  // The target is drawn at the origin at its own size, so screen positions equal the target
  // positions checked above.
  EXPECT_TRUE(At(picture, 64, 96, 0x0000FF));
  EXPECT_TRUE(At(picture, 196, 88, 0xFFFF00));
  EXPECT_TRUE(At(picture, 300, 300, 0x000000));
}

TEST_F(QuadPixels, QuadsOfAReleasedTextureDrawNothing) {
  WriteImage("res/texture/gone.png", 8, 8, 0xFFFFFFFF);
  ASSERT_EQ(graphics_.CreateTex(6, "res/texture/gone.png"), 1);
  Frame();
  AddTexturedQuad(false, 6, 10, 10, 8, 8, 0, 0, 8, 8);
  // Released between adding and flushing, while the list still holds a quad made with that
  // texture. The flush has to leave the quad out, so the pixel stays black.
  ReleaseAllTextureSlots();
  graphics_.FlushQuads();
  EXPECT_TRUE(At(Capture(), 12, 12, 0x000000));
}

}  // namespace
}  // namespace quad_list_test
