// Sample mode packs: the hero's packed model sheets.
#include <cstdint>
#include <string>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

// A framed square of one colour.
std::vector<uint8_t> Tile(uint32_t size, uint32_t argb) {
  ImageWriter picture(size, size, 0xFFFFFFFFu);
  const auto inner = static_cast<int32_t>(size) - 2;
  picture.Fill(1, 1, inner, inner, argb);
  return picture.Png();
}

// The hero's model sheets that its texture list names as images and the
// loading scene renames to the packs below.
struct ModelSheet {
  uint32_t slot;
  const char* folder;  // under res/<look>/yushaTex/
  const char* file;    // as the list names it
  const char* packed;  // the pack the game reads instead; null: none (the row is skipped)
  uint32_t colour;
};
constexpr ModelSheet kModelSheets[] = {
    {10, "monsters", "sougen.png", "sougen", 0xFF40A040u},
    {11, "beltbg", "sky.png", "sky", 0xFF60A0E0u},
    {12, "townobj", "machi.png", "machi", 0xFFA08040u},
    {13, "character", "head01.png", "head", 0xFFE0C0A0u},
    {14, "character", "head02.png", nullptr, 0xFFC0A080u},
};

}  // namespace

void AddSampleModelNameRows(TableWriter& list) {
  for (const ModelSheet& sheet : kModelSheets) {
    TEX_LIST row{};
    row.slotAndFlags = static_cast<int32_t>(sheet.slot);
    SetText(row.folder, std::string("res/texture/yushaTex/") + sheet.folder);
    SetText(row.file, sheet.file);
    list.AddRecord(row);
  }
}

void BuildSampleModePacks(SampleTree& tree) {
  for (const SampleLook& look : kSampleLooks) {
    const std::string root = std::string("res/") + look.folder + "/";
    for (const ModelSheet& sheet : kModelSheets) {
      if (sheet.packed == nullptr) continue;
      tree.AddFile(root + "yushaTex/" + sheet.folder + "/" + sheet.packed + ".bin",
                   ContainerWriter().Add(sheet.packed, "png", Tile(64, sheet.colour ^ look.tint)).Bytes());
    }
  }
}

}  // namespace hgtools
