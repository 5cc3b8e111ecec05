// The evil-lord balance rows' values.
#include "modes/evillord/units/SatanBalanceRow.h"

#include <cstring>

namespace {
// Copies one float out of a raw balance row, whatever its alignment; value 2 starts at byte 40.
constexpr int kBalanceNameSize = 32;
}

float SatanBalanceValue(const uint8_t* row, int i) {
  if (row == nullptr || i < 0 || i >= kSatanBalanceValues) return 0.0f;
  float value = 0.0f;
  std::memcpy(&value, row + kBalanceNameSize + 4 * i, sizeof value);
  return value;
}
