// The sky band behind the field and the battles: its picture, where its copies start as the quest time runs, and the period it scrolls by.
#pragma once

#include <cstdint>

class CDoriZemra;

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

// The sky picture of a sky index: the back-layer sub-image named index x 64.
struct Picture {
  // Whether the named sub-image is there with a texture to draw.
  bool found = false;
  // The named sub-image, or the slot's first one when the name is missing;
  // -1 (no texture) without graphics.
  int32_t textureId = -1;
  // The texture's size; 0 x 0 while it has none.
  int width = 0;
  int height = 0;
  // The rows the band is drawn from (see BandHeightOf).
  float bandHeight = 0.0f;
};

// The rows of the band in a sky picture `imageHeight` tall: a tall picture
// holds a taller band.
float BandHeightOf(int imageHeight);

// The root's current sky picture, built first when it is not built yet.
Picture PictureOf(CDoriZemra& root);

// The scroll period of the hero balance table (row 3), in ms; 0 without a game state.
int32_t PeriodMs();

}  // namespace sky
