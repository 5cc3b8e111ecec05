// The item sheet's icons (texture 62: 64 x 64 cells, 16 to a row, by item id), as the town and the status window draw them.
#pragma once

#include <cstdint>

constexpr int32_t kDoriItemIconTexture = 62;
constexpr float kDoriItemIconCell = 64.0f;
constexpr int kDoriItemIconsPerRow = 16;

// The icon of the item id with its top left at (x, y), size wide and high, on
// the draw layer; false (nothing drawn) for a negative id or a cell outside the loaded sheet.
bool DrawDoriItemIcon(int32_t itemId, float x, float y, float depth, float size, uint32_t colour, int layer = 0);
