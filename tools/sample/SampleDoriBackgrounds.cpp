// Sample backgrounds of the hero mode's battles: the ground sheets of texture slots 24 and on, the dungeon's ground sheet of slot 32, the back-layer sky sheet of slot 21, their texture list rows, and the fixed battle packs the loading scene queues.
#include <cstdint>
#include <cstdio>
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

constexpr const char* kBattleFolder = "yushaTex/battle";
constexpr uint32_t kGroundWidth = 1280;
constexpr uint32_t kGroundHeight = 720;
constexpr uint32_t kSkyWidth = 640;
constexpr uint32_t kSkyHeight = 172;
// Rows of the ground picture: clear at the top, where the sky band shows
// through, then a pale horizon, then the field, with darker stripes low down.
constexpr int32_t kSkyShowsTo = 200;
constexpr int32_t kHorizon = 360;
constexpr int32_t kGrassTop = 560;
// The dungeon's ground: a band whose lower part is the floor.
constexpr uint32_t kDungeonWidth = 1280;
constexpr uint32_t kDungeonHeight = 344;
constexpr int32_t kDungeonFloor = 220;

// The loading scene's fixed packs of battle grounds.
constexpr int kFixedBattlePacks = 8;

std::string GroundFile(int slot) { return "ground" + std::to_string(slot) + ".bin"; }

// A ground: clear sky, a pale horizon and a field whose colour tells the
// terrain apart, with a stripe every 128 pixels so the picture's scale shows.
std::vector<uint8_t> GroundPicture(int terrain, uint32_t tint) {
  const uint32_t field = (0xFF306020u + static_cast<uint32_t>(terrain) * 0x00140A08u) ^ tint;
  ImageWriter picture(kGroundWidth, kGroundHeight, 0x00000000u);
  picture.Fill(0, kSkyShowsTo, kGroundWidth, kHorizon - kSkyShowsTo, 0xFF8098B0u ^ tint);
  picture.Fill(0, kHorizon, kGroundWidth, kGroundHeight - kHorizon, field);
  for (int32_t x = 0; x < static_cast<int32_t>(kGroundWidth); x += 128) {
    picture.Fill(x, kGrassTop, 8, static_cast<int32_t>(kGroundHeight) - kGrassTop, field ^ 0x00202020u);
  }
  return picture.Png();
}

// A dungeon ground: dark stone walls over a floor whose colour tells the
// terrain apart, with a pillar every 256 pixels so the stretch shows.
std::vector<uint8_t> DungeonPicture(int terrain, uint32_t tint) {
  const uint32_t floor = (0xFF403830u + static_cast<uint32_t>(terrain) * 0x00181008u) ^ tint;
  ImageWriter picture(kDungeonWidth, kDungeonHeight, 0xFF202028u ^ tint);
  picture.Fill(0, kDungeonFloor, kDungeonWidth, kDungeonHeight - kDungeonFloor, floor);
  for (int32_t x = 0; x < static_cast<int32_t>(kDungeonWidth); x += 256) {
    picture.Fill(x, 0, 24, kDungeonFloor, 0xFF505060u ^ tint);
  }
  return picture.Png();
}

// A sky: a band of blue with a sun whose place tells the pictures apart.
std::vector<uint8_t> SkyPicture(int picture, uint32_t tint) {
  ImageWriter sky(kSkyWidth, kSkyHeight, (0xFF3060C0u + static_cast<uint32_t>(picture) * 0x00101000u) ^ tint);
  sky.Fill(40 + picture * 120, 40, 48, 48, 0xFFF0E060u ^ tint);
  return sky.Png();
}

}  // namespace

void AddSampleBattleBackgroundRows(TableWriter& list) {
  const std::string folder = std::string("res/texture/") + kBattleFolder;
  TEX_LIST sky{};
  sky.slotAndFlags = static_cast<int32_t>(kSampleSkySlot | TEX_LIST::kPackedBit);
  SetText(sky.folder, folder);
  SetText(sky.file, "sky.bin");
  list.AddRecord(sky);
  for (int n = 0; n < kSampleGroundSheets; ++n) {
    TEX_LIST ground{};
    ground.slotAndFlags = static_cast<int32_t>((kSampleFirstGroundSlot + n) | TEX_LIST::kPackedBit);
    SetText(ground.folder, folder);
    SetText(ground.file, GroundFile(kSampleFirstGroundSlot + n));
    list.AddRecord(ground);
  }
  TEX_LIST dungeon{};
  dungeon.slotAndFlags = static_cast<int32_t>(kSampleDungeonGroundSlot | TEX_LIST::kPackedBit);
  SetText(dungeon.folder, folder);
  SetText(dungeon.file, GroundFile(kSampleDungeonGroundSlot));
  list.AddRecord(dungeon);
}

void BuildSampleDoriBackgrounds(SampleTree& tree) {
  struct Look {
    const char* folder;
    uint32_t tint;
  };
  for (const Look& look : {Look{"texture", 0x000000u}, Look{"classic", 0x00303030u}}) {
    const std::string root = std::string("res/") + look.folder + "/" + kBattleFolder + "/";
    ContainerWriter sky;
    for (int picture = 0; picture < kSampleSkyPictures; ++picture) {
      sky.Add(std::to_string(picture * 64), "png", SkyPicture(picture, look.tint));
    }
    tree.AddFile(root + "sky.bin", sky.Bytes());
    // Two terrains a sheet: the first named "0", the second "128".
    std::vector<std::vector<uint8_t>> grounds;
    for (int n = 0; n < kSampleGroundSheets; ++n) {
      ContainerWriter sheet;
      sheet.Add("0", "png", GroundPicture(2 * n, look.tint));
      sheet.Add("128", "png", GroundPicture(2 * n + 1, look.tint));
      grounds.push_back(sheet.Bytes());
      tree.AddFile(root + GroundFile(kSampleFirstGroundSlot + n), grounds.back());
    }
    // Four dungeon terrains a sheet, 64 apart in their names.
    ContainerWriter dungeon;
    for (int terrain = 0; terrain < kSampleDungeonTerrains; ++terrain) {
      dungeon.Add(std::to_string(terrain * 64), "png", DungeonPicture(terrain, look.tint));
    }
    tree.AddFile(root + GroundFile(kSampleDungeonGroundSlot), dungeon.Bytes());
    // The packs the loading scene always queues for the battle slots 24 to
    // 33 ("battlebg00.bin" ... "battlebg07.bin", then the two dungeon packs):
    // the texture list's sheets again, so whichever a slot takes first, a
    // battle looks the same.
    const std::string fixedRoot = std::string("res/") + look.folder + "/yushaTex/";
    for (int n = 0; n < kFixedBattlePacks; ++n) {
      char name[48];
      std::snprintf(name, sizeof name, "battlebg/battlebg%02d.bin", n);
      tree.AddFile(fixedRoot + name, grounds[static_cast<size_t>(n % kSampleGroundSheets)]);
    }
    tree.AddFile(fixedRoot + "beltbg/dungeonbg.bin", dungeon.Bytes());
    tree.AddFile(fixedRoot + "beltbg/dungeonbg2.bin", dungeon.Bytes());
  }
}

}  // namespace hgtools
