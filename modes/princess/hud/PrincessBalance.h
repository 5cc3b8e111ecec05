// Reading a princess balance row into a caller's defaults: the row's first values replace them when the row is there.
#pragma once

namespace princessbalance {

inline constexpr int kValues = 8;

// Copies the first count values (at most 8) of the named row over values;
// leaves values as they were, and gives false, when the row is missing or no
// game state exists yet.
bool Read(const char* name, float* values, int count);

}  // namespace princessbalance
