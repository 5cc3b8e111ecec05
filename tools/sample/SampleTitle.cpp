// Sample title art: the title packs of both looks (logo, cloud strip, bottom line, flyer and menu frames) and the title texture list that names them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compat/font/FontFace.h"
#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

constexpr uint32_t kClear = 0x00000000u;
// Opaque black is keyed out of classic pictures: dark parts use this instead.
constexpr uint32_t kTitleInk = 0xFF101018u;

struct TitleLook {
  const char* folder;  // under res/
  bool classic;
};
constexpr TitleLook kTitleLooks[] = {{"texture", false}, {"classic", true}};

uint32_t Mix(uint32_t from, uint32_t to, int amount) {
  auto channel = [&](int shift) {
    const int a = static_cast<int>((from >> shift) & 0xFFu);
    const int b = static_cast<int>((to >> shift) & 0xFFu);
    return static_cast<uint32_t>(a + (b - a) * amount / 255) << shift;
  };
  return channel(24) | channel(16) | channel(8) | channel(0);
}

// A filled ellipse inside the rectangle.
void FillEllipse(ImageWriter& image, int x, int y, int width, int height, uint32_t colour) {
  const float rx = static_cast<float>(width) / 2.0f;
  const float ry = static_cast<float>(height) / 2.0f;
  for (int row = 0; row < height; ++row) {
    const float dy = (static_cast<float>(row) + 0.5f - ry) / ry;
    if (dy * dy >= 1.0f) continue;
    const int half = static_cast<int>(rx * std::sqrt(1.0f - dy * dy));
    image.Fill(x + static_cast<int>(rx) - half, y + row, 2 * half, 1, colour);
  }
}

// Text in the packaged font over a known background colour, its left edge at
// x and its baseline at y; the width drawn. Without a font nothing is drawn.
int DrawText(ImageWriter& image, std::u32string_view text, int x, int baseline, int height, uint32_t colour,
             uint32_t background) {
  std::unique_ptr<compat::font::FontFace> face = compat::font::FontFace::Open(height);
  if (face == nullptr) return 0;
  int pen = x;
  for (char32_t character : text) {
    compat::font::GlyphBitmap glyph;
    if (face->Rasterise(character, glyph)) {
      for (uint32_t gy = 0; gy < glyph.height; ++gy) {
        for (uint32_t gx = 0; gx < glyph.width; ++gx) {
          const uint8_t coverage = glyph.coverage[gy * glyph.width + gx];
          if (coverage == 0) continue;
          image.Set(pen + glyph.left + static_cast<int>(gx), baseline - glyph.top + static_cast<int>(gy),
                    Mix(background, colour, coverage));
        }
      }
    }
    pen += glyph.advance;
  }
  return pen - x;
}

// The logo (slot 4): an hourglass beside the game's name on a framed plate.
// 512 x 128, shown doubled.
ImageWriter Logo(bool classic) {
  const uint32_t plate = classic ? 0xFF503018u : 0xFF1E3A6Eu;
  const uint32_t rim = classic ? 0xFFE0B040u : 0xFFF0D890u;
  const uint32_t sand = classic ? 0xFFF0C060u : 0xFFF6E2A0u;
  ImageWriter logo(512, 128, kClear);
  logo.Fill(0, 8, 512, 112, rim);
  logo.Fill(4, 12, 504, 104, plate);
  // The hourglass: two frames and a glass narrowing to the waist, sand below.
  logo.Fill(16, 18, 64, 8, rim).Fill(16, 102, 64, 8, rim);
  for (int row = 0; row < 76; ++row) {
    const int fromEdge = std::min(row, 75 - row);
    const int half = std::max(3, 26 - fromEdge * 23 / 37);
    const uint32_t fill = (row > 44 || (row > 22 && row < 38)) ? sand : 0xFFB8D8F0u;
    logo.Fill(48 - half, 26 + row, 2 * half, 1, fill);
    logo.Set(48 - half - 1, 26 + row, rim).Set(48 + half, 26 + row, rim);
  }
  const int width = DrawText(logo, U"Hourglass", 100, 62, 48, rim, plate);
  DrawText(logo, U"QUEST", 100 + width / 3, 106, 40, sand, plate);
  return logo;
}

// A strip of soft clouds, tiled across the screen: white puffs fading to
// clear at the bottom edge.
ImageWriter CloudStrip(int width, int height, bool classic) {
  const uint32_t cloud = classic ? 0xFFF8F0FFu : 0xFFF4F8FFu;
  const uint32_t shade = classic ? 0xFFD8C8E8u : 0xFFD0DCEEu;
  ImageWriter strip(static_cast<uint32_t>(width), static_cast<uint32_t>(height), kClear);
  strip.Fill(0, 0, width, height / 3, cloud);
  const int puffs = width / 80;
  for (int i = 0; i < puffs; ++i) {
    const int x = i * width / puffs;
    const int size = 90 + (i * 37) % 70;
    const int y = height / 3 - size / 2 + (i * 53) % (height / 4);
    FillEllipse(strip, x - 20, y + 8, size + 40, size, shade);
    FillEllipse(strip, x - 24, y, size + 40, size, cloud);
  }
  return strip;
}

// The bottom line: a thin gold rule with a diamond in the middle.
void BottomLine(ImageWriter& sheet, int x, int y, int width) {
  const uint32_t gold = 0xFFE0C070u;
  sheet.Fill(x, y + 14, width, 4, gold);
  for (int i = 0; i < 12; ++i) sheet.Fill(x + width / 2 - i, y + 4 + i, 2 * i, 1, gold);
  for (int i = 0; i < 12; ++i) sheet.Fill(x + width / 2 - 11 + i, y + 16 + i, 22 - 2 * i, 1, gold);
}

// The flyer: a bird with spread wings, seen from above, in a 32-pixel cell.
void Flyer(ImageWriter& sheet, int x, int y) {
  const uint32_t body = 0xFF403028u;
  const uint32_t wing = 0xFFF0F0E8u;
  for (int i = 0; i < 12; ++i) {
    sheet.Fill(x + 4 + i, y + 14 - i / 2, 2, 4 + i / 3, wing);
    sheet.Fill(x + 26 - i, y + 14 - i / 2, 2, 4 + i / 3, wing);
  }
  sheet.Fill(x + 14, y + 6, 4, 22, body);
  sheet.Fill(x + 13, y + 4, 6, 5, body);
}

// One classic row frame: left cap, middle and right cap side by side.
void ClassicFrame(ImageWriter& sheet, int x, int y, bool selected) {
  const uint32_t edge = selected ? 0xFFFFE080u : 0xFFC0A060u;
  const uint32_t fill = selected ? 0xC0705020u : 0xA0302010u;
  sheet.Fill(x, y + 4, 314, 56, edge);
  sheet.Fill(x + 4, y + 8, 306, 48, fill);
  // The caps end in points.
  for (int i = 0; i < 28; ++i) {
    sheet.Fill(x, y + 4 + i, 28 - i, 1, kClear).Fill(x, y + 59 - i, 28 - i, 1, kClear);
    sheet.Fill(x + 286 + i, y + 4 + i, 28 - i, 1, kClear).Fill(x + 286 + i, y + 59 - i, 28 - i, 1, kClear);
  }
}

// The classic title sheet (sub-texture 0 of slot 78): clouds at the top, the
// bottom line at y 322, the flyer at y 354 and the two row frames at y 448.
ImageWriter ClassicSheet() {
  ImageWriter sheet(1024, 512, kClear);
  ImageWriter clouds = CloudStrip(960, 320, true);
  for (uint32_t y = 0; y < 320; ++y) {
    for (uint32_t x = 0; x < 960; ++x) {
      const uint32_t pixel = clouds.Picture().pixels[y * 960 + x];
      if (pixel != kClear) sheet.Set(static_cast<int>(x), static_cast<int>(y), pixel);
    }
  }
  BottomLine(sheet, 0, 322, 360);
  Flyer(sheet, 0, 354);
  ClassicFrame(sheet, 0, 448, false);
  ClassicFrame(sheet, 512, 448, true);
  return sheet;
}

// The standard look's row frame: a 640 x 512 picture whose top 64 rows hold
// the banner, widening to a glow when selected.
ImageWriter StandardFrame(bool selected) {
  ImageWriter frame(640, 512, kClear);
  const uint32_t edge = selected ? 0xFFFFF0B0u : 0xFF9CB4DCu;
  const uint32_t fill = selected ? 0xD0306090u : 0xA0182848u;
  frame.Fill(0, 4, 600, 56, edge);
  frame.Fill(0, 8, 596, 48, fill);
  for (int i = 0; i < 28; ++i) frame.Fill(572 + i, 4 + i, 28 - i, 1, kClear).Fill(572 + i, 59 - i, 28 - i, 1, kClear);
  if (selected) frame.Fill(8, 14, 8, 36, edge);
  return frame;
}

// The pack of slot 78 in each look. The classic one is the one sheet; the
// standard one holds the parts (bottom line and flyer), the two frames and
// the cloud strip by name.
ContainerWriter SkyPack(bool classic) {
  ContainerWriter pack;
  if (classic) {
    pack.Add("title_sheet", "png", ClassicSheet().Png());
    return pack;
  }
  ImageWriter parts(512, 64, kClear);
  BottomLine(parts, 0, 0, 512);
  Flyer(parts, 0, 32);
  pack.Add("title_parts", "png", parts.Png());
  pack.Add("frame", "png", StandardFrame(false).Png());
  pack.Add("frame_select", "png", StandardFrame(true).Png());
  pack.Add("cloud", "png", CloudStrip(640, 408, false).Png());
  return pack;
}

TEX_LIST TitleRow(uint32_t slot, const char* file) {
  TEX_LIST row{};
  row.slotAndFlags = static_cast<int32_t>(slot);
  SetText(row.folder, "res/texture/TitleTex");
  SetText(row.file, file);
  return row;
}

}  // namespace

void BuildSampleTitle(SampleTree& tree) {
  for (const TitleLook& look : kTitleLooks) {
    // Every language's pack carries the same pictures.
    ContainerWriter pack;
    pack.Add("title_logo", "png", Logo(look.classic).Png());
    pack.Add("Sky", "bin", SkyPack(look.classic));
    for (const char* language : SampleTree::kLanguages) {
      tree.AddFile(std::string("res/") + look.folder + "/TitleTex/Lan_" + language + ".bin", pack.Bytes());
    }
  }
  // The sky row names a picture; the title host turns it into the packed "Sky.bin".
  TableWriter list(sizeof(TEX_LIST));
  list.AddRecord(TitleRow(4, "title_logo.png"));
  list.AddRecord(TitleRow(78, "Sky.png"));
  tree.AddGlobalTable("TitleTexList.dat", list.Bytes());
}

}  // namespace hgtools
