// EdgeContinuation: the fixed tables that continue a map's border tiles outward, and the walk over them.
#pragma once

#include <cstdint>

namespace edge {

enum Direction : int { kRight = 0, kLeft = 1, kUp = 2, kDown = 3 };
// Set A continues layers 0-4, set B the ground layer.
enum Set : int { kSetA = 0, kSetB = 1 };

inline constexpr int32_t kRepeat = -1;

// The tile one step further out than `tile` (0-255): kRepeat when the tile
// repeats from here on, else the next tile.
int32_t Next(Set set, Direction direction, int tile);

// The tile `distance` steps out from a border tile (distance >= 1).
int Continue(Set set, Direction direction, int start, int64_t distance);

}  // namespace edge
