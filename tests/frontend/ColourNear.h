// Colours compared channel by channel with a tolerance, for pictures whose filtering and blending round a little apart.
#pragma once

#include <cstdint>

namespace colourtest {

// Whether red, green and blue each differ by at most tolerance; alpha is not compared.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
    if (d < -tolerance || d > tolerance) return false;
  }
  return true;
}

}  // namespace colourtest
