// Picking a stage's row of the result list, with the defaults row behind every field the row leaves open.
#include "modes/dori/DoriResultList.h"

#include <cstring>

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"

namespace {

// Picks one stage's row and fills its gaps from the defaults row. LoadDoriResultList loads the
// table and hands it to PickDoriResultRow, which works on local copies and writes the result out
// last. The two fill helpers decide field by field whether the default is taken.
void FillText(char (&field)[tagCscvResultList::kTextSize], const char (&fallback)[tagCscvResultList::kTextSize]) {
  if (field[0] == '\0') std::memcpy(field, fallback, sizeof field);
  TerminateField(field);
}

// Zero counts as a set value; only a negative number gives way to the default.
void FillNumber(int32_t& value, int32_t fallback) {
  if (value < 0) value = fallback;
}

}  // namespace

bool PickDoriResultRow(const CCscvTable& table, int32_t stage, tagCscvResultList* out) {
  if (out == nullptr || table.GetRecordSize() != tagCscvResultList::kRecordSize || table.GetNum() == 0) return false;
  tagCscvResultList defaults;
  std::memcpy(&defaults, table.GetData(0), sizeof defaults);
  // Row 0 stays chosen when no id matches, and filling it from itself changes no number.
  uint32_t chosen = 0;
  for (uint32_t i = 1; i < table.GetNum(); ++i) {
    // The stage id is the record's first field, so four bytes are enough to compare.
    int32_t id = 0;
    std::memcpy(&id, table.GetData(i), sizeof id);
    if (id == stage) {
      chosen = i;
      break;
    }
  }
  tagCscvResultList row;
  std::memcpy(&row, table.GetData(chosen), sizeof row);
  for (int grade = 0; grade < tagCscvResultList::kGrades; ++grade) {
    FillNumber(row.gradeTime[grade], defaults.gradeTime[grade]);
    FillText(row.gradeTitle[grade], defaults.gradeTitle[grade]);
  }
  FillText(row.condition1Name, defaults.condition1Name);
  FillNumber(row.condition1Kind, defaults.condition1Kind);
  FillNumber(row.condition1Value, defaults.condition1Value);
  FillText(row.condition2Name, defaults.condition2Name);
  FillNumber(row.condition2Kind, defaults.condition2Kind);
  FillNumber(row.condition2Value, defaults.condition2Value);
  *out = row;
  return true;
}

// The table lives only for this call; the picked row is a full copy.
bool LoadDoriResultList(int32_t stage, tagCscvResultList* out) {
  CCscvTable table;
  if (!table.LoadChecked(tagCscvResultList::kFileName, tagCscvResultList::kRecordSize,
                         tagCscvResultList::kStructTag)) {
    return false;
  }
  return PickDoriResultRow(table, stage, out);
}
