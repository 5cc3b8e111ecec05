// Writes world-map fixtures: a stage list of all 61 stages on a grid joined by routes, and the save fields that open every stage and route.
#pragma once

#include <cstdint>
#include <vector>

struct SaveData;

namespace hgtools {

// Stages 0-60 on a grid of ten columns over the whole map, each with route
// tokens to its four neighbours ("u_", "r_", "d_", "l_"; none past the grid),
// the right neighbour as next stage A and the one below as next stage B.
std::vector<uint8_t> WorldMapGridStages();

// Every stage opened with both routes open; stages cleared (with a grade,
// both conditions and complete collections) where clearedEvery divides the
// stage number; the cursor on `cursor`.
void OpenWorldMap(SaveData& save, int clearedEvery, int32_t cursor);

}  // namespace hgtools
