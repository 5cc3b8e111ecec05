// Reading a princess balance row into a caller's defaults.
#include "modes/princess/hud/PrincessBalance.h"

#include <cstring>

#include "modes/princess/root/PrincessRecords.h"
#include "runtime/Global.h"

namespace princessbalance {

// Looks the named row up in the existing Global and copies its leading values out. Each failure
// returns before values is written, so the caller's defaults survive; a count of 12 is cut to 8,
// leaving values[8] onward untouched.
bool Read(const char* name, float* values, int count) {
  if (name == nullptr || values == nullptr || count <= 0) return false;
  const Global* global = Global::Existing();
  if (global == nullptr) return false;
  const uint8_t* bytes = global->FindPrincessBallance(name);
  if (bytes == nullptr) return false;
  PrincessBalanceRow row;
  std::memcpy(&row, bytes, sizeof(row));
  const int n = count < kValues ? count : kValues;
  for (int i = 0; i < n; ++i) values[i] = row.values[i];
  return true;
}

}  // namespace princessbalance
