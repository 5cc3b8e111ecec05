// Sample pictures of the hero mode's towns: the street sheets of texture slots 38 to 46 with their highlight copies, the front pictures of slots 34 to 36 and the goddess and event backdrop packs (fixed packs), the item icons and news marker, and the texture list rows.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

constexpr const char* kTownFolder = "yushaTex/town";
// The street sheets: 64-square pictures 0-11 in slot 38, 32-square ones eight
// to a row in slots 40, 42 and 44, the wagon in 46; the next slot of each but
// the wagon holds the highlighted copies under the same names.
constexpr int kLargeSheet = 38;
constexpr int kSmallSheets[] = {40, 42, 44};
constexpr int kWagonSheet = 46;
// Each sheet but the wagon's has its highlight copy in the slot after it. The
// wagon is never highlighted, and the slot after it holds the heroes' field
// head parts: a copy there would take their pictures away.
constexpr int kHighlightedSheets[] = {kLargeSheet, kSmallSheets[0], kSmallSheets[1], kSmallSheets[2]};
// Slot 34's front pictures come with the loading scene's fixed packs, and
// so do slots 35 and 36's.
constexpr const char* kFrontPacks[] = {"yushaTex/beltbg/machibg01.bin", "yushaTex/beltbg/machibg02.bin",
                                       "yushaTex/beltbg/machibg03.bin"};
constexpr uint32_t kHighlight = 0x00404040u;
// Plain pictures beside the sheets: the entry panel's item icons, 64-square
// cells sixteen to a row by item id, and the news marker's two 32-pixel frames.
constexpr int kItemIconSlot = 62;
constexpr int kNewsMarkerSlot = 65;
constexpr const char* kItemIconFile = "itemicon.png";
constexpr const char* kNewsMarkerFile = "townnews.png";

std::string SheetFile(int slot) { return "town" + std::to_string(slot) + ".bin"; }

// A house, stall or prop: a body and a roof whose colour tells the cells apart.
std::vector<uint8_t> StreetPicture(uint32_t size, int n, uint32_t tint) {
  const auto s = static_cast<int32_t>(size);
  const uint32_t body = (0xFF806040u + static_cast<uint32_t>(n) * 0x00081018u) ^ tint;
  ImageWriter picture(size, size, 0x00000000u);
  picture.Fill(s / 8, s / 3, s * 3 / 4, s - s / 3, body);
  picture.Fill(0, s / 8, s, s / 4, (0xFFA03020u + static_cast<uint32_t>(n) * 0x00100800u) ^ tint);
  picture.Fill(s * 3 / 8, s * 2 / 3, s / 4, s / 3, 0xFF302010u ^ tint);
  return picture.Png();
}

// Roofs and trees along the top and bottom of the street, clear between.
std::vector<uint8_t> FrontPicture(int n, uint32_t tint) {
  constexpr uint32_t kWidth = 1280;
  constexpr uint32_t kHeight = 480;
  ImageWriter picture(kWidth, kHeight, 0x00000000u);
  const uint32_t leaves = (0xFF205020u + static_cast<uint32_t>(n) * 0x00100010u) ^ tint;
  for (int32_t x = 0; x < static_cast<int32_t>(kWidth); x += 160) {
    picture.Fill(x + 20 * n, 0, 96, 48, leaves);
    picture.Fill(x + 60, static_cast<int32_t>(kHeight) - 40, 120, 40, leaves ^ 0x00101010u);
  }
  return picture.Png();
}

// Every icon cell framed and coloured by its id, so a wrong cell shows.
std::vector<uint8_t> ItemIcons(uint32_t tint) {
  constexpr int32_t kCell = 64;
  ImageWriter sheet(16 * kCell, 16 * kCell, 0x00000000u);
  for (int id = 0; id < 256; ++id) {
    const int32_t left = id % 16 * kCell;
    const int32_t top = id / 16 * kCell;
    sheet.Fill(left + 4, top + 4, kCell - 8, kCell - 8, 0xFFF0F0F0u ^ tint);
    sheet.Fill(left + 8, top + 8, kCell - 16, kCell - 16, (0xFF402010u + static_cast<uint32_t>(id) * 0x00050307u) ^ tint);
  }
  return sheet.Png();
}

// An exclamation mark in two frames, the second one raised.
std::vector<uint8_t> NewsMarker(uint32_t tint) {
  ImageWriter marker(64, 32, 0x00000000u);
  for (int32_t frame = 0; frame < 2; ++frame) {
    const int32_t left = frame * 32;
    const int32_t top = 6 - frame * 4;
    marker.Fill(left + 12, top, 8, 16, 0xFFF0D020u ^ tint);
    marker.Fill(left + 12, top + 20, 8, 4, 0xFFF0D020u ^ tint);
  }
  return marker.Png();
}

ContainerWriter StreetSheet(int slot, uint32_t tint) {
  ContainerWriter sheet;
  if (slot == kLargeSheet) {
    for (int i = 0; i < 12; ++i) {
      sheet.Add(std::to_string(i % 4 * 64) + "_" + std::to_string(i / 4 * 64), "png", StreetPicture(128, i, tint));
    }
  } else if (slot == kWagonSheet) {
    for (int c = 0; c < 3; ++c) sheet.Add("0_" + std::to_string(c), "png", StreetPicture(64, c, tint));
  } else {
    for (int i = 0; i < 16; ++i) {
      sheet.Add(std::to_string(i % 8 * 32) + "_" + std::to_string(i / 8 * 32), "png",
                StreetPicture(64, i + slot, tint));
    }
  }
  return sheet;
}

TEX_LIST Row(int slot, bool packed, const std::string& file) {
  TEX_LIST row{};
  row.slotAndFlags = static_cast<int32_t>(static_cast<uint32_t>(slot) | (packed ? TEX_LIST::kPackedBit : 0u));
  SetText(row.folder, std::string("res/texture/") + kTownFolder);
  SetText(row.file, file);
  return row;
}

}  // namespace

void AddSampleTownPictureRows(TableWriter& list) {
  for (int slot : kHighlightedSheets) {
    list.AddRecord(Row(slot, true, SheetFile(slot)));
    list.AddRecord(Row(slot + 1, true, SheetFile(slot + 1)));
  }
  list.AddRecord(Row(kWagonSheet, true, SheetFile(kWagonSheet)));
  list.AddRecord(Row(kItemIconSlot, false, kItemIconFile));
  list.AddRecord(Row(kNewsMarkerSlot, false, kNewsMarkerFile));
}

void BuildSampleDoriTownPictures(SampleTree& tree) {
  struct Look {
    const char* folder;
    uint32_t tint;
  };
  for (const Look& look : {Look{"texture", 0x000000u}, Look{"classic", 0x00303030u}}) {
    const std::string root = std::string("res/") + look.folder + "/" + kTownFolder + "/";
    for (int slot : kHighlightedSheets) {
      tree.AddFile(root + SheetFile(slot), StreetSheet(slot, look.tint).Bytes());
      tree.AddFile(root + SheetFile(slot + 1), StreetSheet(slot, look.tint ^ kHighlight).Bytes());
    }
    tree.AddFile(root + SheetFile(kWagonSheet), StreetSheet(kWagonSheet, look.tint).Bytes());
    tree.AddFile(root + kItemIconFile, ItemIcons(look.tint));
    tree.AddFile(root + kNewsMarkerFile, NewsMarker(look.tint));
    // Setting codes 0 to 3: the front pictures "0", "64", "128" and "192".
    ContainerWriter front;
    for (int n = 0; n < 4; ++n) front.Add(std::to_string(n * 64), "png", FrontPicture(n, look.tint));
    // The shared background packs the loading scene always queues: the
    // street fronts of slots 34 to 36, all alike.
    for (const char* pack : kFrontPacks) tree.AddFile(std::string("res/") + look.folder + "/" + pack, front.Bytes());
    // The goddess's pack of slot 87 and the event backdrop of slot 93, which
    // the loading scene queues too: one picture each.
    ContainerWriter goddess;
    goddess.Add("0", "png", StreetPicture(128, 7, look.tint ^ 0x00C0C0C0u));
    tree.AddFile(std::string("res/") + look.folder + "/yushaTex/townobj/megami.bin", goddess.Bytes());
    ContainerWriter backdrop;
    backdrop.Add("0", "png", StreetPicture(128, 3, look.tint ^ 0x00204060u));
    tree.AddFile(std::string("res/") + look.folder + "/yushaTex/Event/titleback.bin", backdrop.Bytes());
  }
}

}  // namespace hgtools
