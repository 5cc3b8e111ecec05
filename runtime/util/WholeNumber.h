// The whole part of a float from data or a caller, always inside int range (a plain cast of a larger value is undefined).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Truncated toward zero and clamped to about +-2^31; a value that is no number counts as 0.
inline int Whole(float value) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// A wide sum or product brought back into int range, clamped rather than wrapped.
inline int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
