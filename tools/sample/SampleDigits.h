// SampleDigits: the seven-segment digits the sample sheets draw their number strips with.
#pragma once

#include "tools/writers/ImageWriter.h"

namespace hgtools {

// Digit 0-9 as seven lit strokes on an 8 x 16 cell at (x, y), each stroke
// `scale` times as large (a 16 x 32 cell at scale 2).
void DrawSegmentDigit(ImageWriter& sheet, int x, int y, int digit, uint32_t argb, int scale = 1);

}  // namespace hgtools
