// Tests of the event and town picture geometry: grid snapping by slot, town picture cells, the fade-in step and the layout callbacks.
#include "modes/dori/root/PictureGeometry.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Global.h"

namespace {

using picture::FadeInColour;
using picture::FadeInWindowCallback;
using picture::GetTownPictureId;
using picture::PictureLayout;
using picture::RoundToGrid;
using picture::ScalePictureCentred;
using picture::ScalePictureLayout;
using picture::ScaleWindowLayout;
using picture::ScaleWindowLayoutWide;
using picture::SnapPictureToGrid;
using picture::TextureSize;
using picture::TownPictureSlot;
using picture::kDrawCentred;
using picture::kDrawStretchX;
using picture::kDrawStretchY;
using picture::kPictureDrawMode;
using picture::kSnapBackLayer;
using picture::kSnapCardSheet;
using picture::kSnapEventPicture;
using picture::kSnapFigureSheet;
using picture::kSnapFrameSheet;
using picture::kSnapObjectSheet;
using picture::kSnapPlain;
using picture::kSnapPortrait;
using picture::kSnapWhole;

// Covers the slots whose snapping depends on position or size. The function changes both the
// rectangle and the texture number in place, so the cases state both results.
TEST(PictureGeometryTest, SnapsToTheGridOfTheTextureSlot) {
  struct Case {
    int32_t texture;
    RectF rect;
    int code;
    float left;
    float top;
    int32_t textureAfter;
  };
  // A coordinate moves up only past half the grid. In the first row left 17 is 17 past 0 and goes
  // up to 32, while top 47 is 15 past 32 and falls back to 32. The changed number 32855 is 0x8000
  // plus slot 87. The card sheet cuts to 96 across and 128 down, and 2147483520 is the greatest
  // float below 2 to the 31st, so the huge values end there.
  const Case cases[] = {
      {5, {17, 47, 40, 70}, kSnapPlain, 32, 32, 5},          // small: a grid of 32
      {5, {31, 33, 110, 110}, kSnapPlain, 0, 64, 5},         // larger: 64
      {18, {50, 10, 60, 20}, kSnapFrameSheet, 64, 0, 18},
      {38, {100, 100, 0, 0}, kSnapPlain, 128, 128, 38},      // above the low band: 64
      {39, {20, 200, 0, 0}, kSnapPlain, 16, 192, 39},        // the low band: 16
      {38, {20, 250, 0, 0}, kSnapPlain, 16, 256, 32855},     // the lowest band is another sheet
      {41, {47, 49, 0, 0}, kSnapPlain, 32, 64, 41},
      {57, {200, 300, 0, 0}, kSnapCardSheet, 192, 256, 57},  // cut, not rounded
      {57, {-100, -130, 0, 0}, kSnapCardSheet, -96, -128, 57},  // cut toward nothing
      // Any float from data stays inside int range.
      {57, {3e12f, -3e12f, 0, 0}, kSnapCardSheet, 2147483520 - 2147483520 % 96, -(2147483520 - 2147483520 % 128), 57},
      {80, {13, 17, 0, 0}, kSnapEventPicture, 13, 17, 80},
      {93, {13, 17, 0, 0}, kSnapWhole, 0, 0, 93},
      {70, {13, 17, 0, 0}, kSnapPlain, 13, 17, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "texture " << c.texture << " at " << c.rect.left << "," << c.rect.top);
    // Texture and rectangle are copied because the call writes to them and the case is read again
    // for the expected values.
    int32_t texture = c.texture;
    RectF rect = c.rect;
    EXPECT_EQ(SnapPictureToGrid(texture, rect), c.code);
    EXPECT_EQ(rect.left, c.left);
    EXPECT_EQ(rect.top, c.top);
    EXPECT_EQ(texture, c.textureAfter);
  }
}

TEST(PictureGeometryTest, SheetSlotsSnapToTheirBandsAtTheLeftEdge) {
  struct Case {
    int32_t slot;
    bool classic;
    float top;
    int code;
    float topAfter;
  };
  // Slot 21 works in bands of 64: top 300 is 44 past 256 and goes up to 320, 200 is 8 past 192 and
  // goes back. Slot 24 has bands of 128, so the same 200 is 72 past 128 and goes up to 256, while
  // 60 on slot 31 falls to 0.
  const Case cases[] = {
      {21, false, 300, kSnapBackLayer, 320}, {21, true, 300, kSnapBackLayer, 0},  // the classic sheet is shorter
      {21, true, 200, kSnapBackLayer, 192}, {24, false, 200, kSnapObjectSheet, 256},
      {31, false, 60, kSnapObjectSheet, 0}, {32, false, 100, kSnapPortrait, 128},
      {36, false, 90, kSnapFigureSheet, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " classic " << c.classic);
    // The look is state shared by the whole process, so it is set before the call and put back
    // after the loop for the tests that follow.
    SetLookFlag(c.classic);
    // The slot sits in the low bits beside the mark 0x8000, and the sub-texture number starts at
    // bit 16.
    int32_t texture = c.slot | 0x8000 | (3 << 16);  // a sub-texture no slot holds: nothing to build
    RectF rect{77, c.top, 0, 0};
    EXPECT_EQ(SnapPictureToGrid(texture, rect), c.code);
    EXPECT_EQ(rect.left, 0.0f);
    EXPECT_EQ(rect.top, c.topAfter);
  }
  SetLookFlag(false);
}

// The fraction does not count towards the half: 16.9 in a grid of 32 still gives 0 and 17 gives
// 32. Exactly half, 96 - 64 = 32 in a grid of 64, goes down too. Below zero, -40 is 8 past -32 and
// returns to it.
TEST(PictureGeometryTest, RoundsUpOnlyPastHalfTheGrid) {
  EXPECT_EQ(RoundToGrid(16.9f, 32), 0.0f);
  EXPECT_EQ(RoundToGrid(17.0f, 32), 32.0f);
  EXPECT_EQ(RoundToGrid(96.0f, 64), 64.0f);
  EXPECT_EQ(RoundToGrid(97.0f, 64), 128.0f);
  EXPECT_EQ(RoundToGrid(-40.0f, 32), -32.0f);
}

TEST(PictureGeometryTest, TownPicturesComeFromTheCellsOfTheirSheet) {
  struct Case {
    int index;
    bool secondLook;
    int sheet;
    int slot;
    std::string name;
  };
  // Indexes run on from slot pair to slot pair, and the second look takes the odd slot of a pair.
  // Index 5 is column 1, row 1 of four 64-pixel columns. From 76 there are eight columns of 32:
  // 139 is the 64th cell, at 224, 224. From 140, index 150 is cell 10, column 2 of row 1. From
  // 204, index 300 is cell 96, the start of row 12 at 384.
  const Case cases[] = {
      {5, false, 0, 38, "64_64"},     {5, true, 0, 39, "64_64"},   {12, false, 0, 38, "0_192"},
      {75, true, 0, 39, "240_240"},   {76, false, 0, 40, "0_0"},   {139, true, 0, 41, "224_224"},
      {150, false, 0, 42, "64_32"},   {204, true, 0, 45, "0_0"},   {300, false, 0, 44, "0_384"},
      {5, false, 4, 46, "128_32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    char name[32];
    EXPECT_EQ(TownPictureSlot(c.index, c.secondLook, c.sheet, name, sizeof name), c.slot);
    EXPECT_EQ(std::string(name), c.name);
    // Without a loaded sheet the first cell of the slot stands in.
    EXPECT_EQ(GetTownPictureId(c.index, c.secondLook, c.sheet), 0x8000 + c.slot);
  }
}

TEST(PictureGeometryTest, FadeInRaisesTheAlphaByItsShareUpToOpaque) {
  EXPECT_EQ(FadeInColour(0x00123456u, 10), 0x19123456u);  // 255 / 10 = 25
  // 0xF0 + 0x19 is 265, more than a byte holds. It must stop at 255, or the sum would wrap to a
  // nearly clear picture.
  EXPECT_EQ(FadeInColour(0xF0123456u, 10), 0xFF123456u);
  EXPECT_EQ(FadeInColour(0xFF123456u, 1), 0xFF123456u);
  EXPECT_EQ(FadeInColour(0x00123456u, 0), 0xFF123456u);  // no fade frames: shown at once
  // A negative frame count is treated like zero, so it neither divides by zero nor lowers the
  // alpha.
  EXPECT_EQ(FadeInColour(0x00123456u, -3), 0xFF123456u);
  uint32_t colour = 0;
  // The callback acts on the value 2 and leaves the colour alone for 3, so the first call must
  // change nothing and the second adds one step of 25.
  FadeInWindowCallback(3, colour, 10);
  EXPECT_EQ(colour, 0u);
  FadeInWindowCallback(2, colour, 10);
  EXPECT_EQ(colour, 0x19000000u);
}

TEST(PictureGeometryTest, WindowLayoutsScaleToTheScreenAndKeepTheAuthoredRectangles) {
  PictureLayout layout;
  // A rectangle lists its edges, left, top, right and bottom, while the source below lists x, y,
  // width and height. Across, 240 * 8 / 3 = 640; down, 64 * 720 / 256 = 180.
  layout.rect = {24, 30, 240, 64};
  layout.source = {12, 40, 24, 32};
  layout.x = 30;
  layout.y = 60;
  layout.drawFlags = kDrawCentred | 1;
  EXPECT_TRUE(ScaleWindowLayout(layout));
  EXPECT_FLOAT_EQ(layout.rect.left, 64.0f);
  EXPECT_FLOAT_EQ(layout.rect.right, 640.0f);
  EXPECT_FLOAT_EQ(layout.rect.bottom, 180.0f);
  EXPECT_FLOAT_EQ(layout.source.x, 64.0f);
  EXPECT_FLOAT_EQ(layout.source.height, 172.0f);
  EXPECT_FLOAT_EQ(layout.source.y, 344.0f - 32.0f - 172.0f);
  EXPECT_FLOAT_EQ(layout.x, 80.0f);
  // The centring flag is dropped and both stretch flags are added, while the unrelated low bit
  // survives.
  EXPECT_EQ(layout.drawFlags, 1u | kDrawStretchX | kDrawStretchY);
  // The rectangles as authored are kept beside the scaled ones, so the scaling loses nothing.
  EXPECT_FLOAT_EQ(layout.authoredRect.left, 24.0f);
  EXPECT_FLOAT_EQ(layout.authoredSource.height, 32.0f);

  struct Case {
    float height;
    float top;
    float sourceHeight;
  };
  // A source taller than 112 takes the whole screen height and lifts the window.
  const Case wide[] = {{120, 80 - 45, 720}, {112, 80, 630}, {64, 80, 360}};
  for (const Case& c : wide) {
    SCOPED_TRACE(c.height);
    PictureLayout w;
    w.rect = {0, 30, 480, 256};
    w.source = {0, 16, 240, c.height};
    EXPECT_TRUE(ScaleWindowLayoutWide(w));
    EXPECT_FLOAT_EQ(w.rect.top, c.top);
    EXPECT_FLOAT_EQ(w.source.height, c.sourceHeight);
  }
}

TEST(PictureGeometryTest, PictureLayoutsFallBackWhenTheTextureIsNotLoaded) {
  PictureLayout plain;
  plain.rect = {3, 6, 100, 50};
  plain.textureId = 0x8000 | 79;
  EXPECT_TRUE(ScalePictureLayout(plain, nullptr));
  EXPECT_FLOAT_EQ(plain.source.width, 640.0f);
  EXPECT_FLOAT_EQ(plain.source.height, 172.0f);
  EXPECT_EQ(plain.drawMode, kPictureDrawMode);
  const TextureSize size{256, 128};
  // The layout has been scaled once already, so only the source width is checked here, as it comes
  // from the texture and not from the earlier values.
  EXPECT_TRUE(ScalePictureLayout(plain, &size));
  EXPECT_FLOAT_EQ(plain.source.width, 256.0f);

  PictureLayout centred;
  centred.rect = {3, 6, 20, 10};
  centred.source = {40, 16, 32, 16};
  centred.x = 12;
  centred.y = 4;
  centred.drawFlags = kDrawStretchX | kDrawStretchY;
  EXPECT_TRUE(ScalePictureCentred(centred, nullptr));
  EXPECT_FLOAT_EQ(centred.rect.left, 8.0f);
  EXPECT_FLOAT_EQ(centred.rect.right, 40.0f);
  EXPECT_FLOAT_EQ(centred.source.x, 40.0f);  // the source stays
  // The width 20 - 3 = 17 puts the centre at 12 + 8.5 = 20.5, about 54.67 on the screen. Half of
  // the scaled width 40 comes off, which leaves about 34.67.
  EXPECT_FLOAT_EQ(centred.x, (12.0f + 17.0f / 2.0f) / 0.375f - 20.0f);
  // Down the screen the factor is 2.5: 2.5 * 8 = 20, less 20, gives 0.
  EXPECT_FLOAT_EQ(centred.y, 2.5f * (4.0f + 4.0f) - 20.0f);
  // The reverse of the window layouts: the stretch flags go and the centring flag comes in.
  EXPECT_EQ(centred.drawFlags, kDrawCentred);

  // A loaded sheet: cells of a quarter of its width, rows of a sixteenth of its height.
  PictureLayout cell;
  cell.rect = {0, 0, 20, 10};
  cell.source = {40, 16, 32, 16};
  // With a texture of 256 by 128 a column is 64 wide and a row 8 high, so the source is moved to a
  // cell, which it is not when the size is unknown.
  EXPECT_TRUE(ScalePictureCentred(cell, &size));
  EXPECT_FLOAT_EQ(cell.source.x, 64.0f);  // column 1
  EXPECT_FLOAT_EQ(cell.source.y, 16.0f);  // row 2 of 8-pixel rows
  EXPECT_FLOAT_EQ(cell.source.width, 64.0f);
  EXPECT_FLOAT_EQ(cell.source.height, 16.0f);
  EXPECT_FLOAT_EQ(cell.rect.right, 40.0f);
}

}  // namespace
