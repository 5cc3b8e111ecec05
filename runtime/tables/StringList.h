// StringList: lookups of named texts in the string list, a setting list of 296-byte rows {id, name, name hash, text}.
#pragma once

#include "runtime/tables/SettingList.h"

struct StringList {
  static constexpr uint32_t kRecordSize = sizeof(StringListRow);
  static constexpr int kNamedTextTable = 3;

  // Stores each row's name hash in the row.
  static void Hash(SettingList* list);
  // The text of the first row, over all sub-tables in order, whose stored
  // hash equals the name's hash; null when none.
  static const char* FindText(const SettingList* list, const char* name);
  // The text of row i of sub-table n; null when that sub-table has no such row.
  static const char* Text(const SettingList* list, int n, int i);
  // The index of the first row of sub-table n named exactly name, or -1.
  static int FindRow(const SettingList* list, int n, const char* name);
  // The text of the first row of sub-table 3 named exactly name, or null.
  static const char* FindNamedText(const SettingList* list, const char* name);

  // Row i of a string-list sub-table, its name and text ended inside their
  // fields; null outside it or for a table of other rows.
  static StringListRow* RowAt(const SettingList* list, int n, int i);
  static int RowCount(const SettingList* list, int n);
};
