// The evil-lord balance rows by name, read as zeros where the table has no row.
#include "modes/evillord/battle/SatanBalance.h"

#include "runtime/Global.h"
#include "runtime/tables/BalanceTables.h"

namespace satanbalance {

const uint8_t* Row(const char* name) {
  const Global* global = Global::Existing();
  return global != nullptr ? global->FindSatanBallance(name) : nullptr;
}

float ValueOf(const uint8_t* row, int i) { return BalanceTables::ModeRowValue(row, i); }

float Value(const char* name, int i) { return ValueOf(Row(name), i); }

}  // namespace satanbalance
