// The evil-lord sample balance tables: summon kinds, power, life loss, assault, the level table and the experience each level needs.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SampleSatan.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

void AddRow(TableWriter& table, const char* name, std::initializer_list<float> values) {
  AddSampleModeBalanceRow(table, name, values);
}

}  // namespace

// Rows are found by name, but the three summon rows and the six level rows
// are read as runs from their first row, so their order matters. Hard play
// charges slower, drains own units faster and makes matchups hurt more.
std::vector<uint8_t> SampleSatanBalance(bool hard) {
  TableWriter table(sizeof(SampleModeBalanceRow));
  // How often (in frames) an own unit of a form shows that it can be healed, by form.
  AddRow(table, "Cure_POWER", {60, 50, 40, 30});
  AddRow(table, "CureVal_SPEED", {60, 50, 40, 30});
  AddRow(table, "CureVal_SHOT", {60, 50, 40, 30});
  // The base unit of each summon kind: keys 7, 6 and 4.
  AddRow(table, "SummonSpeed", {static_cast<float>(satanunit::kSpeedSummon)});
  AddRow(table, "SummonPower", {static_cast<float>(satanunit::kPowerSummon)});
  AddRow(table, "SummonShoot", {static_cast<float>(satanunit::kShootSummon)});
  AddRow(table, "Guardian", {static_cast<float>(satanunit::kGuardian)});
  // Matchup damage, then the damage between units of one family.
  AddRow(table, "DamegeResolve", {hard ? 30.0f : 20.0f, hard ? 8.0f : 5.0f});
  // Power: the maximum the charge rate is worked out for, and the frames to charge it fully.
  AddRow(table, "ResourceMax", {100});
  AddRow(table, "ResourceCharge", {hard ? 450.0f : 300.0f});
  // Own units lose the first value in HP once every second value in frames.
  AddRow(table, "LostLife", {hard ? 2.0f : 1.0f, 60});
  // Assault: frames of the run, speed factor, frames the commander's input stays locked.
  AddRow(table, "CMD_Assault", {40, 2.0f, 20});
  AddRow(table, "GoddessLen", {64});
  // The level table, one value per level 0..7: move speed, range (also the
  // power maximum), summon cost factor, starting power in percent, guardians,
  // and summon steps per full power (the stronger forms a full ring reaches).
  AddRow(table, "Move", {3, 3, 3, 4, 4, 4, 5, 5});
  AddRow(table, "Range", {96, 104, 112, 120, 128, 136, 144, 160});
  AddRow(table, "SummonCost", {2, 2, 2, 2, 1, 1, 1, 1});
  AddRow(table, "StartPower", {50, 50, 60, 60, 70, 70, 80, 100});
  AddRow(table, "GuardianCount", {1, 1, 2, 2, 2, 3, 3, 3});
  AddRow(table, "Stock", {2, 2, 2, 3, 3, 3, 3, 3});
  // Experience each level needs for the next; the top level needs none.
  AddRow(table, "NextLevel", {100, 250, 450, 700, 1000, 1400, 1900, -1});
  return table.Bytes();
}

}  // namespace hgtools
