// The princess sample map and its chip sheets.
#include "tools/sample/SamplePrincessMap.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "modes/princess/root/PrincessRecords.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ImageWriter.h"
#include "world/map/CMapChip.h"

namespace hgtools {

namespace {

// One unit id and the map cell it goes in: x counts columns from 0 to 39, and y stays within 1 to
// 10 to keep off the wall rows.
struct PrincessPlacement {
  uint8_t unit;
  int x, y;
};
constexpr PrincessPlacement kPrincessStartPlacements[] = {
    {kSamplePrincessStartUnit, 12, 4}, {kSamplePrincessStartUnit, 20, 7}, {kSamplePrincessStartUnit, 30, 5}};
constexpr PrincessPlacement kPrincessReturnPlacements[] = {{kSamplePrincessReturnUnit, 25, 3},
                                                           {kSamplePrincessReturnUnit, 8, 8}};
// The header's counts are kept by hand, so adding or removing a placement without changing them
// stops the build.
static_assert(std::size(kPrincessStartPlacements) == kSamplePrincessStartUnits);
static_assert(std::size(kPrincessReturnPlacements) == kSamplePrincessReturnUnits);

}  // namespace

// The grass fill comes first because the terrain stripes then overwrite the ground in their
// columns. Units go on layers of their own and leave the ground as it is.
TileMapWriter SamplePrincessMapTiles() {
  TileMapWriter map(kSamplePrincessMapWidth, kSamplePrincessMapHeight);
  map.Fill(CMapChip::kGround, kSampleSatanGrassChip);
  for (int t = 0; t < princessterrain::kNames; ++t) {
    // Terrain t takes column 4 + t, so terrain 8 fills column 12 from row 1 to row 10; rows 0 and
    // 11 are left for the walls.
    const int x = kSamplePrincessTerrainColumn + t;
    for (int y = 1; y < kSamplePrincessMapHeight - 1; ++y) {
      map.Set(CMapChip::kCollision, x, y, static_cast<uint8_t>(t));
      map.Set(CMapChip::kGround, x, y, static_cast<uint8_t>(t));  // each terrain its own chip
    }
  }
  for (int x = 0; x < kSamplePrincessMapWidth; ++x) {
    for (int y : {0, kSamplePrincessMapHeight - 1}) {
      map.Set(CMapChip::kCollision, x, y, kSamplePrincessWall);
      map.Set(CMapChip::kObjects, x, y, kSampleSatanWallChip);
    }
  }
  for (const PrincessPlacement& unit : kPrincessStartPlacements) map.Set(CMapChip::kPlacement, unit.x, unit.y, unit.unit);
  // The chaser shares the placement layer with the start units, so its cell (36, 6) must differ
  // from theirs.
  map.Set(CMapChip::kPlacement, kSamplePrincessChaserColumn, kSamplePrincessChaserRow,
          static_cast<uint8_t>(kSamplePrincessChaser));
  for (const PrincessPlacement& unit : kPrincessReturnPlacements) map.Set(CMapChip::kModeLayer1, unit.x, unit.y, unit.unit);
  return map;
}

std::vector<uint8_t> SamplePrincessMap() { return SamplePrincessMapTiles().Bytes(); }

void BuildSamplePrincessMap(SampleTree& tree) {
  // The first stage rows name maps of their own ("oujo%02d.map"), the rest
  // stage 0's; every one is this field.
  const std::vector<uint8_t> map = SamplePrincessMap();
  // PrincessStageMap picks a map number below this count, so each stage row names a file written
  // here.
  for (int stage = 0; stage < kSamplePrincessMapStages; ++stage) {
    char name[32];
    std::snprintf(name, sizeof name, "oujo%02d.map", stage);
    tree.AddFile(std::string(kSamplePrincessMapFolder) + name, map);
  }
  // Each look gets both sheets under the same names, drawn in its own tint.
  for (const SampleLook& look : kSampleLooks) {
    const std::string folder = std::string("res/") + look.folder + "/commonTex/mapchips/";
    tree.AddFile(folder + "oujo_ground.bmp", SampleSatanGroundSheet(look.tint).Bmp());
    tree.AddFile(folder + "oujo_objectl.bmp", SampleSatanObjectSheet(look.tint).Bmp(true));
  }
}

}  // namespace hgtools
