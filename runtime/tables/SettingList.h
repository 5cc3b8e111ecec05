// SettingList: a list loaded from a LIST_SETTING index table whose rows name sub-tables (the string list and the gallery list).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"

class SettingList {
 public:
  static constexpr uint32_t kIndexRecordSize = sizeof(LIST_SETTING);

  SettingList() = default;
  SettingList(const SettingList&) = delete;
  SettingList& operator=(const SettingList&) = delete;

  // Sub-table n, or null outside the rows.
  CCscvTable* SubTable(int n) const;
  const LIST_SETTING* Row(int n) const;

  int count = 0;
  LIST_SETTING* rows = nullptr;  // the index table's records
  std::unique_ptr<CCscvTable> indexTable;
  // One sub-table per row, in row order; the rows' own 4-byte slots cannot
  // hold them.
  std::vector<std::unique_ptr<CCscvTable>> subTables;
};

// Makes a new list from the index table fileName. An index table whose
// records are not LIST_SETTING rows gives an empty list. Each row's sub-table
// is loaded by the row's file name; one whose records are not of
// subRecordSize bytes is refused with a log line and stays empty. A list the
// pointer held before is freed first.
void LoadSettingList(const char* fileName, SettingList*& list, uint32_t subRecordSize);
// Frees the sub-tables, the index table and the list, and clears the pointer.
void FreeSettingList(SettingList*& list);
