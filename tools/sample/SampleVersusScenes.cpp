// The versus scenes' sample pictures, packs and design: the live background, the map pictures, the select sheet, the language pack and the result window.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleDigits.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr int kVersusMaps = 10;
constexpr int kSelectCell = 32;

// A picture of one colour with a darker frame, so each one tells itself apart.
ImageWriter Framed(uint32_t width, uint32_t height, uint32_t argb) {
  ImageWriter picture(width, height, 0xFF202020u);
  picture.Fill(2, 2, static_cast<int32_t>(width) - 4, static_cast<int32_t>(height) - 4, argb);
  return picture;
}

// The live background behind the stage select: a sky band and a ground band.
ContainerWriter LiveBackground(uint32_t tint) {
  ContainerWriter pack;
  pack.Add("livebg_sky", "png", Framed(640, 360, 0xFF5080C0u ^ tint).Png());
  pack.Add("livebg_ground", "png", Framed(640, 360, 0xFF508040u ^ tint).Png());
  return pack;
}

// The ten versus maps' pictures, in map order, each a shade of its own.
ContainerWriter MapPictures(uint32_t tint) {
  ContainerWriter pack;
  for (int map = 0; map < kVersusMaps; ++map) {
    const uint32_t shade = 0xFF306030u + static_cast<uint32_t>(map) * 0x00100810u;
    pack.Add("map" + std::to_string(map), "png", Framed(256, 160, shade ^ tint).Png());
  }
  return pack;
}

// The select sheet, a 512 square of 32-pixel cells: the countdown's digit
// strip along the top (digit d at (32 d, 0)), white strokes on a dark plate;
// below it the arrows and the row cursor, each cell a colour of its own.
ImageWriter SelectSheet(uint32_t tint) {
  ImageWriter sheet(512, 512, 0x00000000u);
  for (int digit = 0; digit < 10; ++digit) {
    const int x = digit * kSelectCell;
    sheet.Fill(x + 1, 1, kSelectCell - 2, kSelectCell - 2, 0xC0202830u ^ tint);
    DrawSegmentDigit(sheet, x + 8, 0, digit, 0xFFFFFFFFu ^ tint, 2);
  }
  for (int cell = 0; cell < 16; ++cell) {
    const uint32_t colour = (0xFF804020u + static_cast<uint32_t>(cell) * 0x00080C10u) ^ tint;
    sheet.Fill(cell * kSelectCell + 2, kSelectCell + 2, kSelectCell - 4, kSelectCell - 4, colour);
  }
  return sheet;
}

// The select screens carry the common language pictures too, since later
// screens still look them up in the slot this pack fills.
ContainerWriter SelectLanguagePack(uint32_t tint) {
  ContainerWriter pack;
  AddSampleLanguagePackEntries(pack, 0, tint);
  return pack;
}

void AddResultDesign(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "Adhoc_Result";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "Frame", kUIKindWindow, {"0", "40|20|50", "23", "12", kWhiteField});
  table.AddChild(kDesign, "Title", kUIKindFont, {"200|28|51", "100", kWhiteField, "VersusResult", "-"});
  table.AddChild(kDesign, "Time", kUIKindFont, {"240|64|51", "100", kWhiteField, "", "-"});
  // Row 0 is the winner's, rows 1 to 3 the others'; the work number is the row.
  struct Place {
    const char* picture;
    const char* name;
  };
  constexpr Place kRows[] = {{"228|80|52", "240|150|51"},
                             {"228|170|52", "240|236|51"},
                             {"108|180|52", "120|246|51"},
                             {"348|180|52", "360|246|51"}};
  int32_t row = 0;
  for (const Place& place : kRows) {
    table.AddChild(kDesign, "DoriImage", kUIKindTex, {"-", place.picture, "0|0|24|24", "0|0|24|24", kWhiteField}, row);
    table.AddChild(kDesign, "Name", kUIKindFont, {place.name, "100", kWhiteField, "", "-"}, row);
    ++row;
  }
}

}  // namespace

void BuildSampleVersusScenes(SampleTree& tree) {
  for (const SampleLook& look : kSampleLooks) {
    const std::string folder = std::string("res/") + look.folder + "/adhoc/";
    tree.AddFile(folder + "livebg.bin", LiveBackground(look.tint).Bytes());
    tree.AddFile(folder + "test_map.bin", MapPictures(look.tint).Bytes());
    tree.AddFile(folder + "SelectLang.bin", SelectLanguagePack(look.tint).Bytes());
    // The game reads the sheet of its language: "adhocselect_eng", "_fch" and
    // so on, the Japanese one without a suffix.
    for (const char* language : SampleTree::kLanguages) {
      const std::string suffix = std::string(language) == "jpn" ? "" : std::string("_") + language;
      tree.AddFile(folder + "adhocselect" + suffix + ".bmp", SelectSheet(look.tint).Bmp(true));
      tree.AddFile(folder + "adhocselect" + suffix + ".png", SelectSheet(look.tint).Png());
    }
  }
  UIDesignTableWriter table;
  AddResultDesign(table);
  tree.AddGlobalTable(kSampleVersusDesignFile, table.Bytes());
}

}  // namespace hgtools
