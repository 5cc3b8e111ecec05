// Lookups in the string list.
#include "runtime/tables/StringList.h"

#include "runtime/util/Crc32.h"

namespace {

// Finds texts in a list's sub-tables by name hash, by exact name or by position. The lookups share
// one check that the sub-table exists and has string rows, and one row reader that closes both
// text fields. Hash has to run on a loaded list before FindText, which looks only at the stored
// hashes.
CCscvTable* StringTable(const SettingList* list, int n) {
  if (list == nullptr) return nullptr;
  CCscvTable* table = list->SubTable(n);
  if (table == nullptr || table->GetRecordSize() != StringList::kRecordSize) return nullptr;
  return table;
}

}  // namespace

int StringList::RowCount(const SettingList* list, int n) {
  const CCscvTable* table = StringTable(list, n);
  return table != nullptr ? static_cast<int>(table->GetNum()) : 0;
}

StringListRow* StringList::RowAt(const SettingList* list, int n, int i) {
  CCscvTable* table = StringTable(list, n);
  // A negative i must go before the cast, which would turn -1 into 4294967295.
  if (table == nullptr || i < 0) return nullptr;
  auto* row = reinterpret_cast<StringListRow*>(table->GetData(static_cast<uint32_t>(i)));
  if (row != nullptr) {
    TerminateField(row->name);
    TerminateField(row->text);
  }
  return row;
}

void StringList::Hash(SettingList* list) {
  if (list == nullptr) return;
  // Sub-tables of another record size count as 0 rows and are passed over.
  for (int n = 0; n < list->count; ++n) {
    for (int i = 0; i < RowCount(list, n); ++i) {
      StringListRow* row = RowAt(list, n, i);
      row->nameHash = CalcCrc32String(row->name);
    }
  }
}

const char* StringList::FindText(const SettingList* list, const char* name) {
  if (list == nullptr || name == nullptr) return nullptr;
  const uint32_t hash = CalcCrc32String(name);
  for (int n = 0; n < list->count; ++n) {
    for (int i = 0; i < RowCount(list, n); ++i) {
      const StringListRow* row = RowAt(list, n, i);
      // The names themselves are not compared, so a name whose CRC equals that of an earlier row
      // gets that row's text.
      if (row->nameHash == hash) return row->text;
    }
  }
  return nullptr;
}

const char* StringList::Text(const SettingList* list, int n, int i) {
  const StringListRow* row = RowAt(list, n, i);
  return row != nullptr ? row->text : nullptr;
}

int StringList::FindRow(const SettingList* list, int n, const char* name) {
  for (int i = 0; i < RowCount(list, n); ++i) {
    if (FieldEquals(RowAt(list, n, i)->name, name)) return i;
  }
  return -1;
}

const char* StringList::FindNamedText(const SettingList* list, const char* name) {
  const int i = FindRow(list, kNamedTextTable, name);
  return i >= 0 ? Text(list, kNamedTextTable, i) : nullptr;
}
