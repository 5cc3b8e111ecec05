// The evil-lord sample pictures: the mode's pack (unit sheet, parts, point pieces and ring, map chips) and language packs in both looks, and the texture list rows that name them.
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleClassicPacks.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleSatanSheet.h"
#include "tools/sample/SampleSystemUI.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

constexpr const char* kSatanPackFolder = "maouTex";

// Pixels within a ring of radii inner..outer around (cx, cy).
void SatanRing(ImageWriter& image, float cx, float cy, float inner, float outer, uint32_t argb) {
  for (int y = static_cast<int>(cy - outer); y <= static_cast<int>(cy + outer); ++y) {
    for (int x = static_cast<int>(cx - outer); x <= static_cast<int>(cx + outer); ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      if (d >= inner && d <= outer) image.Set(x, y, argb);
    }
  }
}

// Slot 17: the restore meter's glow at (128, 32) and the matchup mark at (240, 64).
ImageWriter PartsSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  SatanRing(sheet, 144, 48, 0, 14, 0xC040E0F0u ^ tint);
  SatanRing(sheet, 144, 48, 0, 6, 0xFFFFFFFFu ^ tint);
  sheet.Fill(240, 64, 16, 16, 0xFFFFFFFFu ^ tint);
  sheet.Fill(247, 66, 2, 8, 0xFFE02020u ^ tint);  // "!"
  sheet.Fill(247, 76, 2, 2, 0xFFE02020u ^ tint);
  return sheet;
}

// Slot 65: the point piece's four spinning frames at (16 k, 96), and the
// summon ring's two 128-pixel cells at (128, 0) and (128, 128), white so the
// battle's tint shows.
ImageWriter PickupSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  const int widths[4] = {12, 8, 2, 8};
  for (int frame = 0; frame < 4; ++frame) {
    const int w = widths[frame];
    sheet.Fill(16 * frame + 8 - w / 2 - 1, 97, w + 2, 14, 0xFF806010u ^ tint);
    sheet.Fill(16 * frame + 8 - w / 2, 98, w, 12, 0xFFF0C020u ^ tint);
  }
  SatanRing(sheet, 192, 64, 56, 63, 0xFFFFFFFFu ^ tint);
  for (int k = 0; k < 8; ++k) {  // runes around the ring show its turn
    const float a = static_cast<float>(k) * 0.785398f;
    sheet.Fill(192 + static_cast<int>(50 * std::cos(a)) - 2, 64 + static_cast<int>(50 * std::sin(a)) - 2, 5, 5,
               0xFFFFFFFFu ^ tint);
  }
  SatanRing(sheet, 192, 192, 58, 63, 0xFFFFFFFFu ^ tint);
  SatanRing(sheet, 192, 192, 40, 42, 0xFFFFFFFFu ^ tint);
  return sheet;
}

}  // namespace

// Slots 22 and 23: 16-pixel map chips; ground 0 grass and 1 path, object 1 a wall.
ImageWriter SampleSatanGroundSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0xFF305020u ^ tint);
  for (int cell = 0; cell < 256; ++cell) {
    const int x = cell % 16 * 16;
    const int y = cell / 16 * 16;
    const uint32_t colour = cell == kSampleSatanPathChip ? 0xFFA08050u : 0xFF407030u + (cell % 4) * 0x00040800u;
    sheet.Fill(x, y, 16, 16, colour ^ tint);
    sheet.Fill(x + 3 + cell % 5, y + 4, 2, 2, (colour + 0x00202020u) ^ tint);  // speckles tell the chips apart
    sheet.Fill(x + 10, y + 10 - cell % 3, 2, 2, (colour + 0x00202020u) ^ tint);
  }
  return sheet;
}

ImageWriter SampleSatanObjectSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  const int x = kSampleSatanWallChip % 16 * 16;
  const int y = kSampleSatanWallChip / 16 * 16;
  sheet.Fill(x, y, 16, 16, 0xFF505060u ^ tint);
  for (int row = 0; row < 4; ++row) {  // stone courses
    sheet.Fill(x, y + 4 * row + 3, 16, 1, 0xFF303040u ^ tint);
    sheet.Fill(x + (row % 2) * 8 + 3, y + 4 * row, 1, 3, 0xFF303040u ^ tint);
  }
  return sheet;
}

namespace {

constexpr SampleModePicture kSatanPictures[] = {
    {kSampleSatanUnitSheetSlot, "maou_chara.png"}, {kSampleSatanPartsSlot, "maou_parts.png"},
    {kSampleSatanPickupSlot, "maou_pickup.png"},   {kSampleSatanGroundSlot, "maou_ground.png"},
    {kSampleSatanObjectSlot, "maou_object.png"},   {kSampleSatanSystemSlot, "SystemUI_small.bmp"},
};

}  // namespace

// The mode runs the small layout, whose system parts are read at half-size
// coordinates: its system sheet is the common one at half size.
ImageWriter SampleHalfSize(const ImageWriter& full) {
  const compat::image::Image& picture = full.Picture();
  ImageWriter half(picture.width / 2, picture.height / 2);
  for (uint32_t y = 0; y < picture.height / 2; ++y) {
    for (uint32_t x = 0; x < picture.width / 2; ++x) {
      half.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), picture.At(2 * x, 2 * y));
    }
  }
  return half;
}

// The look's full tint turns the window bodies of the classic sheet pink;
// they keep only its faint low bits, enough to tell the looks apart.
constexpr uint32_t kSatanWindowLookMark = 0x00100010u;

ImageWriter SampleSmallSystemSheet(uint32_t tint) {
  return SampleHalfSize(SystemUISheet(kSampleSystemSheetBase ^ (tint & kSatanWindowLookMark)));
}

namespace {

ImageWriter SatanPictureFor(int slot, uint32_t tint) {
  switch (slot) {
    case kSampleSatanUnitSheetSlot: return SampleSatanUnitSheet(tint);
    case kSampleSatanPartsSlot: return PartsSheet(tint);
    case kSampleSatanPickupSlot: return PickupSheet(tint);
    case kSampleSatanGroundSlot: return SampleSatanGroundSheet(tint);
    case kSampleSatanSystemSlot: return SampleSmallSystemSheet(tint);
    default: return SampleSatanObjectSheet(tint);
  }
}

constexpr SampleModePack kSatanPack{kSatanPackFolder, "maou_", kSatanPictures, &SatanPictureFor, 0xFF401030u,
                                       0xFFF0D020u};

}  // namespace

void AddSampleSatanTexListRows(TableWriter& list) { AddSampleModePackRows(list, kSatanPack); }

void BuildSampleSatanTextures(SampleTree& tree) { BuildSampleModePack(tree, kSatanPack); }

}  // namespace hgtools
