// The evil-lord balance rows' values: a 64-byte row holds a name, then eight floats.
#pragma once

#include <cstdint>

inline constexpr int kSatanBalanceValues = 8;

// Value i of a row; 0 for a missing row or i outside 0..7.
float SatanBalanceValue(const uint8_t* row, int i);
