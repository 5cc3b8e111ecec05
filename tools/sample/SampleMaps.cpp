// Sample tile maps: the title screen's backdrop map on the common ground and object chips, and a battle field of 32-pixel tiles.
#include "tools/sample/SampleTree.h"
#include "tools/writers/TileMapWriter.h"

namespace hgtools {
namespace {

// The sample chip sheets are 8 cells square: every tile here lies in their
// top-left quarter (column and row below 8 of the 16-wide grid).
constexpr uint8_t kGrass = 1;
constexpr uint8_t kPath = 5;
constexpr uint8_t kTree = 6;
constexpr uint8_t kRock = 7;
constexpr uint8_t kBlocked = 1;

// A meadow a little larger than the screen, a path across it and a scatter
// of trees and rocks that block the way.
std::vector<uint8_t> TitleMap() {
  constexpr uint16_t kWidth = 24;
  constexpr uint16_t kHeight = 14;
  TileMapWriter map(kWidth, kHeight);
  map.Fill(5, kGrass);
  for (int x = 0; x < kWidth; ++x) map.Set(5, x, 7, kPath);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (y == 7 || (x * 7 + y * 5) % 11 != 0) continue;
      map.Set(4, x, y, (x + y) % 2 == 0 ? kTree : kRock);
      map.Set(2, x, y, kBlocked);
    }
  }
  return map.Bytes();
}

// Collision values of the battle modes: tile t blocks the units whose
// terrain mask has bit t (1 WALL, 9 WATER in every mode's terrain list).
constexpr uint8_t kWall = 1;
constexpr uint8_t kWater = 9;

// A walled field of 40 x 24 tiles of 32 pixels (a little larger than the
// screen): a border wall, a pond, two wall blocks and a gap to walk through.
std::vector<uint8_t> BattleMap() {
  constexpr uint16_t kWidth = 40;
  constexpr uint16_t kHeight = 24;
  TileMapWriter map(kWidth, kHeight);
  map.Fill(5, kGrass);
  for (int x = 0; x < kWidth; ++x) {
    map.Set(2, x, 0, kWall).Set(2, x, kHeight - 1, kWall);
  }
  for (int y = 0; y < kHeight; ++y) {
    map.Set(2, 0, y, kWall).Set(2, kWidth - 1, y, kWall);
  }
  for (int y = 8; y < 12; ++y) {
    for (int x = 16; x < 22; ++x) map.Set(2, x, y, kWater).Set(5, x, y, kPath);
  }
  for (int y = 4; y < 20; ++y) {
    if (y >= 10 && y < 13) continue;  // the gap
    map.Set(2, 10, y, kWall).Set(4, 10, y, kRock);
    map.Set(2, 30, y, kWall).Set(4, 30, y, kRock);
  }
  return map.Bytes();
}

}  // namespace

void BuildSampleMaps(SampleTree& tree) {
  tree.AddFile("res/mapdata/yushaMap/Title_map.smp", TitleMap());
  // Where the evil-lord and knight stage tables will name their maps.
  tree.AddFile("res/mapdata/maouMap/Sample_battle.smp", BattleMap());
  tree.AddFile("res/mapdata/kisiMap/Sample_battle.smp", BattleMap());
}

}  // namespace hgtools
