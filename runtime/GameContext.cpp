// The process-wide runtime context.
#include "runtime/GameContext.h"

#include <algorithm>
#include <cstdint>

GameContext& CurrentGameContext() {
  static GameContext context;
  return context;
}

int ScaleFramesToRate(int frames) {
  // Widened to 64 bits before the add, so the largest int cannot overflow; the clamp keeps the
  // narrowing in range.
  const int64_t scaled = (static_cast<int64_t>(frames) + 1) * CurrentGameContext().frameRate / 60;
  return static_cast<int>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}
