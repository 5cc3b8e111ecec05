// Sample mode packs: the princess's texture pack with its language twins, and the hero's packed model sheets.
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

// Each mode's pack and its language packs: one picture each, enough for the
// mode's loading scene to have something to read.
struct ModePack {
  const char* folder;    // under res/<look>/
  const char* pack;      // the mode's own pack
  const char* language;  // prefix of its language packs
  uint32_t colour;
};
constexpr ModePack kModePacks[] = {
    {"oujoTex", "oujoTex", "oujo_", 0xFFE080C0u},
};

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
    for (const ModePack& mode : kModePacks) {
      const std::string folder = root + mode.folder + "/";
      tree.AddFile(folder + mode.pack + ".bin",
                   ContainerWriter().Add(mode.pack, "png", Tile(64, mode.colour ^ look.tint)).Bytes());
      for (int language = 0; language < 6; ++language) {
        const std::string name = std::string(mode.language) + SampleTree::kLanguages[language];
        const uint32_t colour = (mode.colour + static_cast<uint32_t>(language) * 0x00101010u) ^ look.tint;
        tree.AddFile(folder + name + ".bin", ContainerWriter().Add(name, "png", Tile(32, colour)).Bytes());
      }
    }
    for (const ModelSheet& sheet : kModelSheets) {
      if (sheet.packed == nullptr) continue;
      tree.AddFile(root + "yushaTex/" + sheet.folder + "/" + sheet.packed + ".bin",
                   ContainerWriter().Add(sheet.packed, "png", Tile(64, sheet.colour ^ look.tint)).Bytes());
    }
  }
}

}  // namespace hgtools
