// Sample effect sheets: the four sheets the effect scripts draw from, in both looks, and the texture-list rows that load them into their slots.
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

constexpr const char* kEffectFolder = "commonTex/effect";

struct EffectSheet {
  int slot;
  const char* file;
  uint32_t hue;  // RGB of the sheet's brightest colour
};
// 70 the common sheet, 71-73 the further ones.
constexpr EffectSheet kSheets[] = {
    {70, "effect_common.png", 0xFFE0C0u},
    {71, "effect_flame.png", 0xFFB060u},
    {72, "effect_ring.png", 0xA0E0FFu},
    {73, "effect_spell.png", 0xF0A0FFu},
};

uint32_t Scaled(uint32_t rgb, float k) {
  auto channel = [&](int shift) {
    return static_cast<uint32_t>(static_cast<float>((rgb >> shift) & 0xFFu) * k) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// The scripts name cells in half-size units and double them in the large
// layout, so the sheets are 512 pixels: every 32-pixel cell (16 half-size
// units) holds a soft blob, brightest at its centre, so any cell, strip or
// wider rectangle a script names shows a glow; the cells step through shades
// so neighbours can be told apart. The classic copies are tinted.
ImageWriter EffectSheetImage(uint32_t hue, uint32_t tint) {
  constexpr int kSize = 512;
  constexpr int kCell = 32;
  constexpr float kCentre = (kCell - 1) / 2.0f;
  ImageWriter sheet(kSize, kSize, 0x00000000u);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x % kCell) - kCentre;
      const float dy = static_cast<float>(y % kCell) - kCentre;
      const float fall = 1.0f - std::sqrt(dx * dx + dy * dy) / (kCell / 2.0f);
      if (fall <= 0.0f) continue;
      const int cell = (x / kCell + y / kCell) % 4;
      const float shade = 0.55f + 0.15f * static_cast<float>(cell);
      const auto alpha = static_cast<uint32_t>(255.0f * fall);
      sheet.Set(x, y, alpha << 24 | (Scaled(hue, shade) ^ tint));
    }
  }
  return sheet;
}

}  // namespace

void AddSampleEffectSheetRows(TableWriter& list) {
  for (const EffectSheet& sheet : kSheets) {
    TEX_LIST row{};
    row.slotAndFlags = sheet.slot;
    SetText(row.folder, std::string("res/texture/") + kEffectFolder);
    SetText(row.file, sheet.file);
    list.AddRecord(row);
  }
}

void BuildSampleEffects(SampleTree& tree) {
  struct Look {
    const char* folder;
    uint32_t tint;
  };
  for (const Look& look : {Look{"texture", 0x000000u}, Look{"classic", 0x00F000F0u}}) {
    for (const EffectSheet& sheet : kSheets) {
      tree.AddFile(std::string("res/") + look.folder + "/" + kEffectFolder + "/" + sheet.file,
                   EffectSheetImage(sheet.hue, look.tint).Png());
    }
  }
}

}  // namespace hgtools
