// The evil-lord balance rows by name: a named row of eight float values, where a row that is missing reads as zeros.
#pragma once

#include <cstdint>

namespace satanbalance {

inline constexpr int kValues = 8;  // as BalanceTables::kModeRowValues

// The row of that name in the evil-lord balance table, or null.
const uint8_t* Row(const char* name);
// Value i (0..7) of a row; 0 for no row or an index outside the row.
float ValueOf(const uint8_t* row, int i);
// Value i of the named row; 0 when the table has no such row.
float Value(const char* name, int i);

}  // namespace satanbalance
