// Encounter and monster-team rows.
#include "tools/writers/EncounterTableWriter.h"

#include <algorithm>
#include <stdexcept>

namespace hgtools {
namespace {

// Copies the values into the array and fills the rest with -1.
template <size_t N>
void FillList(int32_t (&target)[N], std::initializer_list<int32_t> values, const char* what) {
  // Checked first, because the copy below would run past the array with too many values.
  if (values.size() > N) throw std::invalid_argument(what);
  // With 5 and 9 given, the list becomes 5, 9, -1, -1 and so on; an empty list gives only -1.
  std::fill(std::begin(target), std::end(target), -1);
  std::copy(values.begin(), values.end(), std::begin(target));
}

}  // namespace

ENCOUNT_TBL& EncounterTableWriter::Add(std::initializer_list<int32_t> teams) {
  ENCOUNT_TBL row{};
  // Count is read before the row is added, so the first key is 0.
  row.key = static_cast<int32_t>(Count());
  FillList(row.teams, teams, "an encounter row holds at most eight teams");
  return AddRow(row);
}

MonsterTeamRow& MonsterTeamWriter::Add(std::initializer_list<int32_t> objects) {
  MonsterTeamRow row{};
  row.key = static_cast<int32_t>(Count());
  FillList(row.objects, objects, "a monster team holds at most sixteen places");
  return AddRow(row);
}

}  // namespace hgtools
