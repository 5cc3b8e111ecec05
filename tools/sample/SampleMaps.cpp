// Sample tile maps: the title screen's backdrop map on the common ground and object chips.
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

}  // namespace

void BuildSampleMaps(SampleTree& tree) { tree.AddFile("res/mapdata/yushaMap/Title_map.smp", TitleMap()); }

}  // namespace hgtools
