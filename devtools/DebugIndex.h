// The wrap of a developer scene's cursor or value: moved past either end, it comes round to the other.
#pragma once

#include <cstdint>

// value modulo count in 0..count-1, never negative; 0 for an empty list. The
// value is taken wide, so a cursor stepped past the int range still wraps.
inline int WrapDebugIndex(int64_t value, int count) {
  if (count <= 0) return 0;
  const int64_t rest = value % count;
  return static_cast<int>(rest < 0 ? rest + count : rest);
}
