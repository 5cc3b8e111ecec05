// DrawGradeLine: the results' grade line, a grade title centred with its medal beside it.
#pragma once

#include <cstdint>

// The stamp sheet: the grade medals and the result's grade stamp.
constexpr int32_t kGradeStampTexture = 90;

// The text slot's title at 1.5 times its size on the line at y 572, the
// medal (0 best, 1, 2) from the stamp sheet right after it; the pair is
// centred on the screen.
void DrawGradeLine(int slot, int32_t medal);
