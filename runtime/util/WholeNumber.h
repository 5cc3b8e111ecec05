// The whole part of a float from data or a caller, always inside int range (a plain cast of a larger value is undefined).
#pragma once

#include <algorithm>
#include <cmath>

// Truncated toward zero and clamped to about +-2^31; a value that is no number counts as 0.
inline int Whole(float value) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}
