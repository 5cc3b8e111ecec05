// The sky band behind the field and the battles: where its copies start as the quest time runs, and the period it scrolls by.
#pragma once

#include <cstdint>

namespace sky {

// The most copies one frame draws.
inline constexpr int kMaxTiles = 10;

struct Band {
  float firstX = 0.0f;
  int tiles = 0;
};

// For the shown remaining time and the scroll period in ms (none at or below
// 0: the band stands still): the band starts one image width left of the
// scrolled place, and tiles of `tileWidth` follow until one reaches `coverWidth`.
Band BandAt(int32_t remainMs, int32_t periodMs, float imageWidth, float tileWidth, float coverWidth);

// The scroll period of the hero balance table (row 3), in ms; 0 without a game state.
int32_t PeriodMs();

}  // namespace sky
