// The game's random numbers: a seedable generator with the 0..32767 range and the sequence of the original C runtime.
#pragma once

#include <cstdint>

namespace compat {

// The largest value rand() returns.
inline constexpr int kRandMax = 0x7FFF;

// Restarts the sequence; the process starts as if seeded with 1.
void srand(uint32_t seed);

// The next value of the sequence, 0..kRandMax. One state for the whole process.
int rand();

}  // namespace compat
