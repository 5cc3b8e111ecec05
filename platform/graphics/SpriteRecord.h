// SpriteRecord: one draw request as the quad list's packet adapter reads it, and the region rows of part drawing.
#pragma once

#include <cstdint>

#include "compat/d3d9/Texture.h"

// The fields of a draw packet that become a quad.
struct SpriteRecord {
  int kind = 0;        // 6: a beam from offset to size, source width wide
  int pivotMode = 0;   // 0 centre, 1 position + pivot, 2 pivot as a point, 3 pivot holds (cosine, sine)
  int blend = 0;       // 1 and 2 the other two blend modes; 0 and 3 normal
  bool classic = false;
  int32_t textureId = -1;
  float x = 0, y = 0;
  float pivotX = 0, pivotY = 0;
  float offsetX = 0, offsetY = 0;
  float width = 0, height = 0;
  float sourceU = 0, sourceV = 0, sourceWidth = 0, sourceHeight = 0;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;  // radians
  // Top-left, top-right, bottom-left, bottom-right.
  uint32_t colors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

// One cell of a row drawn at once: a source rectangle in texels, a shift and a turn in degrees.
struct SpriteRegion {
  int32_t x, y, w, h;
  float dx, dy;
  float angle;
};
static_assert(sizeof(SpriteRegion) == 28);

// A row of regions of one texture.
struct RegionRecord {
  compat::d3d9::Texture* texture = nullptr;
  int32_t row = 0;
  float translateX = 0, translateY = 0, translateZ = 0;
  uint32_t color = 0xFFFFFFFFu;
  int32_t regionCount = 0;
  const SpriteRegion* regions = nullptr;
};
