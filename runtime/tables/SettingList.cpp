// Loading and freeing setting lists.
#include "runtime/tables/SettingList.h"

// Keeps row n of an index table and sub-table n together. Loading reads the index, points the rows
// into its memory and loads one table per row; the accessors check n against that count. Freeing
// accepts null and leaves null, so a list can be loaded again.
CCscvTable* SettingList::SubTable(int n) const {
  if (n < 0 || n >= count || static_cast<size_t>(n) >= subTables.size()) return nullptr;
  return subTables[static_cast<size_t>(n)].get();
}

const LIST_SETTING* SettingList::Row(int n) const {
  if (n < 0 || n >= count || rows == nullptr) return nullptr;
  return rows + n;
}

void LoadSettingList(const char* fileName, SettingList*& list, uint32_t subRecordSize) {
  FreeSettingList(list);
  list = new SettingList();
  list->indexTable = std::make_unique<CCscvTable>();
  CCscvTable& index = *list->indexTable;
  // The list stays allocated with count 0, so callers get an empty list, not null.
  if (!index.LoadChecked(fileName, SettingList::kIndexRecordSize, "LIST_SETTING")) return;

  list->rows = reinterpret_cast<LIST_SETTING*>(index.GetTop());
  list->count = list->rows != nullptr ? static_cast<int>(index.GetNum()) : 0;
  list->subTables.reserve(static_cast<size_t>(list->count));
  for (int n = 0; n < list->count; ++n) {
    LIST_SETTING& row = list->rows[n];
    TerminateField(row.file);
    auto table = std::make_unique<CCscvTable>();
    table->LoadChecked(row.file, subRecordSize, "SettingList");
    // Added even when its load was refused, or later tables would no longer match their rows.
    list->subTables.push_back(std::move(table));
  }
}

void FreeSettingList(SettingList*& list) {
  if (list == nullptr) return;
  for (auto& table : list->subTables) {
    if (table) table->Release();
  }
  if (list->indexTable) list->indexTable->Release();
  delete list;
  list = nullptr;
}
