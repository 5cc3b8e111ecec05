// The knight sample pictures: the mode's pack (HUD and gauges, figure sheets of the knight and the sage, the enemy sheet, dizzy stars, map chips, the result's backdrop, the world map's markers, skies and land) and its language sheets in both looks, and the texture list rows that name them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleClassicPacks.h"
#include "tools/sample/SampleDigits.h"
#include "tools/sample/SampleFigures.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleSatanSheet.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

constexpr const char* kKnightPackFolder = "kishiTex";
constexpr uint32_t kKnightOutline = kSampleFigureOutline;
constexpr int kKnightFigureCell = 32;

// A person's sheet: four 4 x 4 blocks (standing, carrying, acting, down);
// in a block the rows are the facings, the columns the frames.
ImageWriter KnightFigureSheet(const SampleFigureColours& colours, uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  for (int pose = 0; pose < 4; ++pose) {
    for (int facing = 0; facing < 4; ++facing) {
      for (int frame = 0; frame < 4; ++frame) {
        DrawSampleFigure(sheet, pose % 2 * 128 + frame * kKnightFigureCell, pose / 2 * 128 + facing * kKnightFigureCell,
                         pose, facing, frame, colours, tint);
      }
    }
  }
  return sheet;
}

// Slot 16: the tool icons along the top (32 x 32 each, by tool index) and
// the tool panel, 48 x 224 at (0, 64).
ImageWriter KnightHudSheet(uint32_t tint) {
  ImageWriter sheet(256, 512, 0x00000000u);
  const uint32_t kIcons[] = {0xFFD0A040u, 0xFF906030u, 0xFFC04040u, 0xFF404040u, 0xFFB0B0C0u, 0xFF60A0E0u};
  for (int i = 0; i < 6; ++i) {
    sheet.Fill(32 * i + 2, 2, 28, 28, kKnightOutline ^ tint);
    sheet.Fill(32 * i + 4, 4, 24, 24, kIcons[i] ^ tint);
    sheet.Fill(32 * i + 8 + 2 * i, 10, 6, 12, 0xFFFFFFFFu ^ tint);  // tells the icons apart
  }
  sheet.Fill(0, 64, 48, 224, 0xFF303848u ^ tint);
  for (int slot = 0; slot < 5; ++slot) sheet.Fill(6, 64 + 8 + 44 * slot, 36, 36, 0xFF1C2030u ^ tint);
  return sheet;
}

// Slot 21: the two dizzy frames, stars at x 64 and 96.
ImageWriter KnightDizzySheet(uint32_t tint) {
  ImageWriter sheet(128, 32, 0x00000000u);
  for (int frame = 0; frame < 2; ++frame) {
    const int x = 64 + 32 * frame;
    for (int star = 0; star < 3; ++star) {
      const int sx = x + 4 + 10 * star;
      const int sy = 10 + ((star + frame) % 2) * 8;
      sheet.Fill(sx, sy + 1, 5, 1, 0xFFF0E040u ^ tint);
      sheet.Fill(sx + 2, sy - 1, 1, 5, 0xFFF0E040u ^ tint);
    }
  }
  return sheet;
}

// Slot 26: digits 8 x 16 at (16 d, 0), the gauge frame 160 x 32 at (0, 16),
// the stamina bar at (32, 48) and the HP bar at (32, 64), each 160 x 16,
// the sage's label 48 x 16 at (0, 96) and her life icon 16 x 16 at (64, 96).
ImageWriter KnightGaugeSheet(uint32_t tint) {
  ImageWriter sheet(256, 128, 0x00000000u);
  for (int digit = 0; digit < 10; ++digit) DrawSegmentDigit(sheet, 16 * digit, 0, digit, 0xFFFFFFFFu ^ tint);
  sheet.Fill(0, 16, 160, 32, kKnightOutline ^ tint);
  sheet.Fill(2, 18, 156, 28, 0x00000000u);
  sheet.Fill(32, 48, 160, 16, 0xFFFFFFFFu ^ tint);  // tinted by the HUD: red behind, white over it
  sheet.Fill(32, 64, 160, 16, 0xFF40D060u ^ tint);
  sheet.Fill(0, 96, 48, 16, 0xFF804080u ^ tint);
  sheet.Fill(4, 100, 40, 8, 0xFFF0E0F0u ^ tint);
  sheet.Fill(66, 98, 12, 12, 0xFFE04060u ^ tint);
  return sheet;
}

// Slot 25: the result's backdrop over the top 480 x 256 of the view: a dusk
// sky darkening to the top, the sun going down behind the meadow's ridge.
ImageWriter KnightResultBackdrop(uint32_t tint) {
  ImageWriter sheet(512, 256, 0x00000000u);
  for (int row = 0; row < 256; ++row) {
    const uint32_t warm = static_cast<uint32_t>(row) * 96u / 255u;
    const uint32_t argb = 0xFF000000u | (0x30u + warm) << 16 | (0x28u + warm / 2) << 8 | (0x60u - warm / 3);
    sheet.Fill(0, row, 480, 1, argb ^ tint);
  }
  constexpr int kSunRadius = 40;
  for (int dy = 0; dy < kSunRadius; ++dy) {  // the upper half of the disc, row by row
    int half = 0;
    while ((half + 1) * (half + 1) + dy * dy <= kSunRadius * kSunRadius) ++half;
    sheet.Fill(240 - half, 210 - dy, 2 * half, 1, 0xFFF0B050u ^ tint);
  }
  for (int column = 0; column < 480; ++column) {
    const int phase = column % 160;
    const int height = 40 + (phase < 80 ? phase : 160 - phase) / 4;
    sheet.Fill(column, 256 - height, 1, height, 0xFF304828u ^ tint);
  }
  return sheet;
}

// Slot 27: the world map's stage markers, 32 x 32 cells eight to a row by
// stage number (a pennant on a post, the continent's colour, the stage's
// digit), and the sky bands of 128 x 64 at (0, 128), (128, 128) and (0, 192):
// day, evening and night.
ImageWriter KnightMapSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  constexpr uint32_t kContinentColours[5] = {0xFF40A040u, 0xFFC0A030u, 0xFF4080D0u, 0xFFB05030u, 0xFF8050B0u};
  for (int stage = 0; stage < 30; ++stage) {
    const int x = stage % 8 * 32;
    const int y = stage / 8 * 32;
    const uint32_t colour = kContinentColours[stage / 6];
    sheet.Fill(x + 8, y + 4, 3, 26, kKnightOutline ^ tint);  // the post
    sheet.Fill(x + 11, y + 4, 17, 14, kKnightOutline ^ tint);
    sheet.Fill(x + 12, y + 5, 15, 12, colour ^ tint);
    DrawSegmentDigit(sheet, x + 16, y + 3, stage % 6 + 1, 0xFFFFFFFFu ^ tint);
  }
  constexpr uint32_t kSkies[3][2] = {{0xFF4070C0u, 0xFFA0C8F0u}, {0xFF804060u, 0xFFF0A050u}, {0xFF101838u, 0xFF303870u}};
  for (int band = 0; band < 3; ++band) {
    const int x = band % 2 * 128;
    const int y = band / 2 * 64 + 128;
    for (int row = 0; row < 64; ++row) {
      const uint32_t top = kSkies[band][0];
      const uint32_t bottom = kSkies[band][1];
      uint32_t argb = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t a = top >> shift & 0xFFu;
        const uint32_t b = bottom >> shift & 0xFFu;
        argb |= (a + (b - a) * static_cast<uint32_t>(row) / 63u) << shift;
      }
      sheet.Fill(x, y + row, 128, 1, argb ^ tint);
    }
    for (int cloud = 0; cloud < 3; ++cloud) {  // a few clouds, or stars at night
      const int cx = x + 12 + cloud * 40;
      const int cy = y + 8 + cloud % 2 * 14;
      if (band == 2) {
        sheet.Fill(cx, cy, 2, 2, 0xFFF0F0C0u ^ tint);
      } else {
        sheet.Fill(cx, cy, 22, 5, 0xFFF0F0F8u ^ tint);
        sheet.Fill(cx + 5, cy - 3, 10, 3, 0xFFF0F0F8u ^ tint);
      }
    }
  }
  return sheet;
}

// Slot 28: the land strips of the five continents, 128 x 64 at
// ((c % 2) x 128, (c / 2) x 64), hills on a clear sky; and the foreground
// strip at (0, 192), the road the walkers stand on along its bottom.
ImageWriter KnightLandSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  constexpr uint32_t kHills[5] = {0xFF307830u, 0xFF907838u, 0xFF5878A0u, 0xFF805038u, 0xFF604878u};
  for (int c = 0; c < 5; ++c) {
    const int x = c % 2 * 128;
    const int y = c / 2 * 64;
    for (int column = 0; column < 128; ++column) {
      // Two overlapping slopes make a ridge that tiles at the strip's ends.
      const int phase = (column + 16 * c) % 64;
      const int height = 18 + (phase < 32 ? phase : 64 - phase) / 2 + (column / 8 % 3);
      sheet.Fill(x + column, y + 64 - height, 1, height, kHills[c] ^ tint);
      sheet.Fill(x + column, y + 64 - height, 1, 2, (kHills[c] + 0x00202020u) ^ tint);
    }
  }
  sheet.Fill(0, 192 + 40, 128, 24, 0xFF4A8A30u ^ tint);  // the grass
  sheet.Fill(0, 192 + 44, 128, 10, 0xFFB09060u ^ tint);  // the road along it
  for (int stone = 0; stone < 8; ++stone) sheet.Fill(stone * 16 + 5, 192 + 48, 4, 2, 0xFF807050u ^ tint);
  return sheet;
}

constexpr SampleModePicture kKnightPictures[] = {
    {kSampleKnightHudSlot, "kishi_hud.png"},         {kSampleKnightUnitSlot, "kishi_unit.png"},
    {kSampleKnightHeroSlot, "kishi_knight.png"},     {kSampleKnightSageSlot, "kishi_sage.png"},
    {kSampleKnightDizzySlot, "kishi_dizzy.png"},     {kSampleKnightGroundSlot, "kishi_ground.png"},
    {kSampleKnightObjectSlot, "kishi_object.png"},   {kSampleKnightGaugeSlot, "kishi_gauge.png"},
    {kSampleKnightResultSlot, "kishi_result.png"},   {kSampleKnightMapSlot, "kishi_map.png"},
    {kSampleKnightLandSlot, "kishi_land.png"},
    {kSampleKnightSystemSlot, "SystemUI_small.bmp"},
};

ImageWriter KnightPictureFor(int slot, uint32_t tint) {
  switch (slot) {
    case kSampleKnightHudSlot:
      return KnightHudSheet(tint);
    case kSampleKnightUnitSlot:
      return SampleSatanUnitSheet(tint);
    case kSampleKnightHeroSlot:
      return KnightFigureSheet({0xFF8090B0u, 0xFFC0C8D8u, 0xFF3050C0u}, tint);
    case kSampleKnightSageSlot:
      return KnightFigureSheet({0xFFF0F0F0u, 0xFFF0D0B0u, 0xFFC03040u}, tint);
    case kSampleKnightDizzySlot:
      return KnightDizzySheet(tint);
    case kSampleKnightGroundSlot:
      return SampleSatanGroundSheet(tint);
    case kSampleKnightGaugeSlot:
      return KnightGaugeSheet(tint);
    case kSampleKnightResultSlot:
      return KnightResultBackdrop(tint);
    case kSampleKnightMapSlot:
      return KnightMapSheet(tint);
    case kSampleKnightLandSlot:
      return KnightLandSheet(tint);
    case kSampleKnightSystemSlot:
      return SampleSmallSystemSheet(tint);
    default:
      return SampleSatanObjectSheet(tint);
  }
}

constexpr SampleModePack kKnightPack{kKnightPackFolder, "kishi_",    kKnightPictures,
                                     &KnightPictureFor, 0xFF203060u, 0xFFE0E0F0u};

}  // namespace

void AddSampleKnightTexListRows(TableWriter& list) { AddSampleModePackRows(list, kKnightPack); }

void BuildSampleKnightTextures(SampleTree& tree) { BuildSampleModePack(tree, kKnightPack); }

}  // namespace hgtools
