// Keeps the camera's top-left corner inside the map, for the 480 x 270 view and the 1280 x 720 one.
#pragma once

#include "runtime/util/Geometry.h"

// The map's size in pixels (tiles x tile size).
struct MapPixelSize {
  int width = 0;
  int height = 0;
};

// out = target - half size, clamped to the map. The small view clamps to
// [0, size - view]. The large view first remembers the unclamped corner (see
// GetLastCameraTarget); a map narrower (or lower) than the view then keeps the
// corner between (size - view) / 2 and its negation.
void ClampCameraInMap(const MapPixelSize& map, Vec2* out, float targetX, float targetY, float halfWidth,
                      float halfHeight, bool smallView);

// The unclamped corner of the last large-view clamp.
void GetLastCameraTarget(float* x, float* y);
