// The princess sample map: a 40 x 12 field with a stripe of every terrain, its start and return objects, and the two map chip sheets.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/TileMapWriter.h"

namespace hgtools {

class SampleTree;

inline constexpr const char* kSamplePrincessMapFolder = "res/mapdata/oujoMap/";
inline constexpr const char* kSamplePrincessMap = "oujo00.map";
inline constexpr uint16_t kSamplePrincessMapWidth = 40;
inline constexpr uint16_t kSamplePrincessMapHeight = 12;
// The collision layer: a wall along the top and bottom rows, and from column
// kSamplePrincessTerrainColumn on one column of each terrain 0 to 14 in turn.
inline constexpr int kSamplePrincessTerrainColumn = 4;
inline constexpr uint8_t kSamplePrincessWall = 1;
// Units the map places: three at the start (layer 3), two for the way back
// (layer 1); the unit table must hold these ids.
inline constexpr uint8_t kSamplePrincessStartUnit = 20;
inline constexpr uint8_t kSamplePrincessReturnUnit = 21;
inline constexpr int kSamplePrincessStartUnits = 3;
inline constexpr int kSamplePrincessReturnUnits = 2;
// A chaser waits on her row just past where the outward trip turns: out of
// its notice range, so a princess who does not shoot keeps every knight, and
// near enough that one shooting right from the turn brings it down and its
// coins come to her.
inline constexpr int kSamplePrincessChaserColumn = 36;
inline constexpr int kSamplePrincessChaserRow = 6;
// A tile layer's "nothing here".
inline constexpr uint8_t kSamplePrincessNoUnit = 0;

TileMapWriter SamplePrincessMapTiles();
std::vector<uint8_t> SamplePrincessMap();

// The map and both looks' sheets "commonTex/mapchips/oujo_ground.bmp" and "oujo_objectl.bmp".
void BuildSamplePrincessMap(SampleTree& tree);

}  // namespace hgtools
