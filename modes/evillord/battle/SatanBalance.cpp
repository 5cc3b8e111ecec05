// The evil-lord balance rows by name, read as zeros where the table has no row.
#include "modes/evillord/battle/SatanBalance.h"

#include <cstring>

#include "runtime/Global.h"

namespace satanbalance {

namespace {
constexpr int kFirstValueOffset = 32;  // after the 32-byte name
}  // namespace

const uint8_t* Row(const char* name) {
  const Global* global = Global::Existing();
  return global != nullptr ? global->FindSatanBallance(name) : nullptr;
}

float ValueOf(const uint8_t* row, int i) {
  if (row == nullptr || i < 0 || i >= kValues) return 0.0f;
  float value = 0.0f;
  std::memcpy(&value, row + kFirstValueOffset + i * static_cast<int>(sizeof value), sizeof value);
  return value;
}

float Value(const char* name, int i) { return ValueOf(Row(name), i); }

}  // namespace satanbalance
