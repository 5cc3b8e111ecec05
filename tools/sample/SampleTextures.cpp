// Sample textures: the white canvas, the common, language and map-chip packs of both looks, and the texture list rows that name them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample/SampleOptionPictures.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleSystemUI.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

// The colour of cell n of a sheet: a few hues that tell neighbours apart.
uint32_t CellColour(uint32_t base, int n) {
  static constexpr uint32_t kShades[] = {0x00000000u, 0x00303030u, 0x00600060u, 0x00006060u,
                                         0x00606000u, 0x00200040u, 0x00402000u, 0x00004020u};
  return base ^ kShades[n % 8];
}

// A sheet of square cells, each filled and outlined, so any cell a table
// names can be told apart on screen.
ImageWriter Sheet(uint32_t width, uint32_t height, uint32_t cell, uint32_t base) {
  ImageWriter sheet(width, height, 0xFF000000u);
  int n = 0;
  for (uint32_t y = 0; y < height; y += cell) {
    for (uint32_t x = 0; x < width; x += cell, ++n) {
      auto left = static_cast<int32_t>(x);
      auto top = static_cast<int32_t>(y);
      auto size = static_cast<int32_t>(cell);
      sheet.Fill(left, top, size, size, 0xFFFFFFFFu);
      sheet.Fill(left + 1, top + 1, size - 2, size - 2, CellColour(base, n));
    }
  }
  return sheet;
}

std::vector<uint8_t> Png(const ImageWriter& image) { return image.Png(); }

// A pack of count pictures named "<prefix>NN".
ContainerWriter NumberedPack(const std::string& prefix, int count, uint32_t size, uint32_t base) {
  ContainerWriter pack;
  for (int i = 0; i < count; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "%s%02d", prefix.c_str(), i);
    pack.Add(name, "png", Png(Sheet(size, size, size / 2, base + static_cast<uint32_t>(i) * 0x00101010u)));
  }
  return pack;
}

// The effect pack: the named pictures of the countdown and the level-up banner,
// the ten digits at entries 5 to 14 (the level digits are found by index),
// then the two-picture banner and the record banner.
ContainerWriter EffectPack(uint32_t tint) {
  ContainerWriter pack;
  for (const char* name : {"countdown_3", "countdown_2", "countdown_1", "countdown_go"}) {
    pack.Add(name, "png", Png(Sheet(128, 128, 64, 0xFFC08000u ^ tint)));
  }
  pack.Add("levelup", "png", Png(Sheet(256, 64, 32, 0xFF40C040u ^ tint)));
  for (int digit = 0; digit < 10; ++digit) {
    pack.Add("num" + std::to_string(digit), "png",
             Png(Sheet(32, 32, 16, (0xFF2060C0u + static_cast<uint32_t>(digit) * 0x00100800u) ^ tint)));
  }
  // Two pictures one above the other, shown in turn.
  ImageWriter twoPictures = Sheet(256, 128, 64, 0xFFC02060u ^ tint);
  twoPictures.Fill(0, 64, 256, 64, 0xFF6020C0u ^ tint);
  pack.Add("you_evil", "png", Png(twoPictures));
  pack.Add("newrecord", "png", Png(Sheet(320, 64, 32, 0xFFE0E040u ^ tint)));
  return pack;
}

// The loading screen: a frame with a clear window, seven dots placed along
// it (each picture as large as the frame, so all are drawn centred), and the
// rotating element.
ContainerWriter LoadingPack(uint32_t tint) {
  constexpr uint32_t kWidth = 320;
  constexpr uint32_t kHeight = 96;
  ContainerWriter pack;
  ImageWriter frame(kWidth, kHeight, 0xFF101830u ^ tint);
  frame.Fill(8, 8, kWidth - 16, kHeight - 16, 0x00000000u);
  pack.Add("loading_bg", "png", Png(frame));
  for (int dot = 1; dot <= 7; ++dot) {
    ImageWriter picture(kWidth, kHeight, 0x00000000u);
    picture.Fill(40 + (dot - 1) * 36, 56, 16, 16, 0xFFE0E0E0u ^ tint);
    pack.Add("dot" + std::to_string(dot), "png", Png(picture));
  }
  pack.Add("spinner", "png", Png(Sheet(64, 64, 32, 0xFFE0C040u ^ tint)));
  return pack;
}

// The logos of the two extra hero modes, one above the other in the artist's
// sheet, hence their entry names: the top at y 0, the other at y 256.
ContainerWriter ExtraModeLogoPack(uint32_t tint) {
  ContainerWriter pack;
  pack.Add("0_0", "png", Png(Sheet(512, 256, 128, 0xFF802020u ^ tint)));
  pack.Add("0_256", "png", Png(Sheet(512, 256, 128, 0xFF208020u ^ tint)));
  return pack;
}

// Map chips: 64-pixel ground tiles and the object layer's chips.
ContainerWriter MapChipPack(uint32_t tint) {
  ContainerWriter pack;
  pack.Add("ground", "png", Png(Sheet(512, 512, 64, 0xFF306020u ^ tint)));
  pack.Add("objectl", "png", Png(Sheet(512, 512, 64, 0xFF604020u ^ tint)));
  return pack;
}

struct TexListRow {
  uint32_t slot;  // low 16 bits the slot; 0x10000 a packed texture
  char folder[64];
  char file[132];
};
static_assert(sizeof(TexListRow) == 200);

TexListRow TexRow(uint32_t slot, const char* folder, const char* file) {
  TexListRow row{};
  row.slot = slot;
  SetText(row.folder, folder);
  SetText(row.file, file);
  return row;
}

}  // namespace

void AddSampleCommonPackEntries(ContainerWriter& pack, uint32_t tint) {
  // The medal's first cell is a flat 0xD0A020 (0x20A0D0 in the classic look).
  pack.Add("medal", "png", Png(Sheet(128, 128, 32, 0xFFD0A020u ^ tint)));
  pack.Add("addUI", "png", Png(Sheet(256, 256, 32, 0xFF406080u ^ tint)));
  // Digit d sits at (16d, 0, 16, 16); the arrow cells further down.
  pack.Add("daisi_yushagauge", "png", Png(Sheet(512, 512, 16, 0xFF208040u ^ tint)));
  pack.Add("bigfont", "png", Png(Sheet(256, 256, 32, 0xFFF0F0F0u ^ tint)));
  pack.Add("Staffroll", "png", Png(Sheet(256, 256, 64, 0xFF303060u ^ tint)));
  pack.Add("tutorial", "bin", HowtoPicturePack(tint));
  pack.Add("sosasetumei", "bin", ControlsPicturePack(tint));
  pack.Add("pluseffect", "bin", EffectPack(tint));
  pack.Add("loading", "bin", LoadingPack(tint));
  pack.Add("Tarn_Kolvologo", "bin", ExtraModeLogoPack(tint));
  pack.Add("mpk", "bin", NumberedPack("mpk", 2, 128, 0xFF208080u ^ tint));
}


// The system UI sheets differ by language and by controller type. Opaque
// black is their transparent colour, so they need no alpha channel.
void AddSampleLanguagePackEntries(ContainerWriter& pack, int language, uint32_t tint) {
  uint32_t base = (kSampleSystemSheetBase + static_cast<uint32_t>(language) * 0x00180C00u) ^ tint;
  pack.Add("SystemUI_base", "bmp", SystemUISheet(base).Bmp());
  pack.Add("SystemUI_base_ctrlr", "bmp", SystemUISheet(base ^ 0x00404040u).Bmp());
  pack.Add("SystemUI_base02", "bmp", SystemUISheet(base).Bmp());
  pack.Add("SystemUI_base02_ctrlr", "bmp", SystemUISheet(base ^ 0x00404040u).Bmp());
}


namespace {

ContainerWriter CommonPackOf(uint32_t tint) {
  ContainerWriter pack;
  AddSampleCommonPackEntries(pack, tint);
  return pack;
}

ContainerWriter LanguagePackOf(int language, uint32_t tint) {
  ContainerWriter pack;
  AddSampleLanguagePackEntries(pack, language, tint);
  return pack;
}

}  // namespace

void BuildSampleTextures(SampleTree& tree) {
  for (const SampleLook& look : kSampleLooks) {
    const std::string root = std::string("res/") + look.folder;
    // Slot 84 is also a 512 x 512 canvas that the game draws into.
    tree.AddFile(root + "/white.bmp", ImageWriter(512, 512, 0xFFFFFFFFu).Bmp(true));
    tree.AddFile(root + "/commonTex/commonTex.bin", CommonPackOf(look.tint).Bytes());
    for (int language = 0; language < 6; ++language) {
      tree.AddFile(root + "/commonTex/Lan_" + SampleTree::kLanguages[language] + ".bin",
                   LanguagePackOf(language, look.tint).Bytes());
    }
    tree.AddFile(root + "/commonTex/mapchips.bin", MapChipPack(look.tint).Bytes());
    AddSampleSplashPacks(tree, root, look.tint);
  }

  TableWriter common(sizeof(TexListRow));
  common.AddRecord(TexRow(64, "res/texture/commonTex", "SystemUI_base.bmp"));
  common.AddRecord(TexRow(98, "res/texture/commonTex", "SystemUI_base02.bmp"));
  // The glyph pages: "font_line" rows load the packed font_line.bin of their folder.
  common.AddRecord(TexRow(68, "res/texture/commonTex/util", "font_line.png"));
  AddSampleEffectSheetRows(common);
  tree.AddGlobalTable("CommonTexList.dat", common.Bytes());
  for (const char* list : {"DoriTexList.dat", "SatanTexList.dat", "PrincessTexList.dat", "KnightTexList.dat"}) {
    TableWriter mode(sizeof(TexListRow));
    if (std::string_view(list) == "DoriTexList.dat") {
      AddSampleCharacterSheetRows(mode);
      AddSampleBattleBackgroundRows(mode);
      AddSampleTownPictureRows(mode);
      AddSampleModelNameRows(mode);
    }
    if (std::string_view(list) == "SatanTexList.dat") AddSampleSatanTexListRows(mode);
    if (std::string_view(list) == "KnightTexList.dat") AddSampleKnightTexListRows(mode);
    if (std::string_view(list) == "PrincessTexList.dat") AddSamplePrincessTexListRows(mode);
    AddSamplePlayerPartRows(mode);
    tree.AddGlobalTable(list, mode.Bytes());
  }
  for (const char* list : {"GalleryTexList.dat", "DoriTempTexList.dat"}) {
    tree.AddGlobalTable(list, TableWriter(sizeof(TexListRow)).Bytes());
  }
}

}  // namespace hgtools
