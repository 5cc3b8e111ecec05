// Simple person figures for the sample figure sheets: a body, a head, stepping feet and a pose, in 32-pixel cells.
#pragma once

#include <cstdint>

#include "tools/writers/ImageWriter.h"

namespace hgtools {

inline constexpr uint32_t kSampleFigureOutline = 0xFF202020u;  // opaque black would be see-through

// The colours of a figure's person.
struct SampleFigureColours {
  uint32_t body;
  uint32_t head;
  uint32_t trim;
};

// One 32-pixel cell of a person at (x0, y0): by pose (0 standing, 1 carrying,
// 2 acting, 3 down), facing (0 up, 1 right, 2 down, 3 left) and frame; every
// colour is XORed with the look's tint.
void DrawSampleFigure(ImageWriter& sheet, int x0, int y0, int pose, int facing, int frame,
                      const SampleFigureColours& c, uint32_t tint);

}  // namespace hgtools
