// The knight sample pictures: the mode's pack (HUD and gauges, figure sheets of the knight and the sage, the enemy sheet, dizzy stars, map chips) and its language sheets in both looks, and the texture list rows that name them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleClassicPacks.h"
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
constexpr uint32_t kKnightOutline = 0xFF202020u;  // opaque black would be see-through
constexpr int kKnightFigureCell = 32;

// The colours of a figure sheet's person.
struct KnightColours {
  uint32_t body;
  uint32_t head;
  uint32_t trim;
};

// One 32-pixel cell of a person: by pose (0 standing, 1 carrying, 2 acting,
// 3 down), facing (0 up, 1 right, 2 down, 3 left) and frame.
void DrawKnightPerson(ImageWriter& sheet, int x0, int y0, int pose, int facing, int frame, const KnightColours& c,
                      uint32_t tint) {
  auto box = [&](int x, int y, int w, int h, uint32_t argb) {
    sheet.Fill(x0 + x - 1, y0 + y - 1, w + 2, h + 2, kKnightOutline ^ tint);
    sheet.Fill(x0 + x, y0 + y, w, h, argb ^ tint);
  };
  const int step = frame % 2;
  const int dx = facing == 1 ? 1 : facing == 3 ? -1 : 0;
  const int dy = facing == 0 ? -1 : facing == 2 ? 1 : 0;
  if (pose == 3) {  // lying on the ground, head toward the facing
    box(6, 18, 20, 8, c.body);
    box(dx < 0 ? 4 : 22, 17, 7, 7, c.head);
    return;
  }
  box(10, 14 + step, 12, 12, c.body);  // body
  box(12, 5 + step, 8, 8, c.head);     // head
  if (dy >= 0) {                       // eyes toward the facing
    sheet.Fill(x0 + 14 + 2 * dx, y0 + 8 + step, 1, 2, kKnightOutline ^ tint);
    sheet.Fill(x0 + 17 + 2 * dx, y0 + 8 + step, 1, 2, kKnightOutline ^ tint);
  }
  box(11 + (frame % 4 < 2 ? 0 : 6), 26, 4, 4, c.trim);  // the stepping feet
  if (pose == 1) box(9, 0, 14, 4, c.trim);              // a load over the head
  if (pose == 2) {                                      // an arm thrown out toward the facing
    const int reach = 3 + 2 * (frame % 4);
    box(16 + dx * (6 + reach) - 2, 17 + dy * (4 + reach / 2) - 2, 4, 4, c.trim);
  }
}

// A person's sheet: four 4 x 4 blocks (standing, carrying, acting, down);
// in a block the rows are the facings, the columns the frames.
ImageWriter KnightFigureSheet(const KnightColours& colours, uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  for (int pose = 0; pose < 4; ++pose) {
    for (int facing = 0; facing < 4; ++facing) {
      for (int frame = 0; frame < 4; ++frame) {
        DrawKnightPerson(sheet, pose % 2 * 128 + frame * kKnightFigureCell, pose / 2 * 128 + facing * kKnightFigureCell,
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

// A digit's strokes on a 8 x 16 cell: the seven segments it lights.
void DrawKnightDigit(ImageWriter& sheet, int x, int y, int digit, uint32_t argb) {
  static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const uint8_t on = kSegments[digit];
  if (on & 0x01) sheet.Fill(x + 1, y + 1, 6, 2, argb);
  if (on & 0x02) sheet.Fill(x + 5, y + 1, 2, 7, argb);
  if (on & 0x04) sheet.Fill(x + 5, y + 8, 2, 7, argb);
  if (on & 0x08) sheet.Fill(x + 1, y + 13, 6, 2, argb);
  if (on & 0x10) sheet.Fill(x + 1, y + 8, 2, 7, argb);
  if (on & 0x20) sheet.Fill(x + 1, y + 1, 2, 7, argb);
  if (on & 0x40) sheet.Fill(x + 1, y + 7, 6, 2, argb);
}

// Slot 26: digits 8 x 16 at (16 d, 0), the gauge frame 160 x 32 at (0, 16),
// the stamina bar at (32, 48) and the HP bar at (32, 64), each 160 x 16,
// the sage's label 48 x 16 at (0, 96) and her life icon 16 x 16 at (64, 96).
ImageWriter KnightGaugeSheet(uint32_t tint) {
  ImageWriter sheet(256, 128, 0x00000000u);
  for (int digit = 0; digit < 10; ++digit) DrawKnightDigit(sheet, 16 * digit, 0, digit, 0xFFFFFFFFu ^ tint);
  sheet.Fill(0, 16, 160, 32, kKnightOutline ^ tint);
  sheet.Fill(2, 18, 156, 28, 0x00000000u);
  sheet.Fill(32, 48, 160, 16, 0xFFFFFFFFu ^ tint);  // tinted by the HUD: red behind, white over it
  sheet.Fill(32, 64, 160, 16, 0xFF40D060u ^ tint);
  sheet.Fill(0, 96, 48, 16, 0xFF804080u ^ tint);
  sheet.Fill(4, 100, 40, 8, 0xFFF0E0F0u ^ tint);
  sheet.Fill(66, 98, 12, 12, 0xFFE04060u ^ tint);
  return sheet;
}

constexpr SampleModePicture kKnightPictures[] = {
    {kSampleKnightHudSlot, "kishi_hud.png"},         {kSampleKnightUnitSlot, "kishi_unit.png"},
    {kSampleKnightHeroSlot, "kishi_knight.png"},     {kSampleKnightSageSlot, "kishi_sage.png"},
    {kSampleKnightDizzySlot, "kishi_dizzy.png"},     {kSampleKnightGroundSlot, "kishi_ground.png"},
    {kSampleKnightObjectSlot, "kishi_object.png"},   {kSampleKnightGaugeSlot, "kishi_gauge.png"},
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
