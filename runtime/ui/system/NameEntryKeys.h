// The name-entry keyboard's key tables: per language, rows of three groups of five two-byte Shift-JIS characters.
#pragma once

#include <cstdint>

namespace nameentry {

inline constexpr int kTables = 6;
inline constexpr int kGroups = 3;
inline constexpr int kKeysPerGroup = 5;
inline constexpr int kRowBytes = kGroups * kKeysPerGroup * 2;

struct KeyTable {
  const char* const* rows;  // kRowBytes bytes each
  int rowCount;
  int lastFirstRow;  // the last row the grid may start at (it shows four)
  int nameText;      // the text naming the table
};

// Table 0-5 (an index outside gives table 1).
const KeyTable& Table(int index);
// The table of a language index: 1 Japanese 0, 0 English 1, 2 French 2,
// 5 Spanish 3, 3 German 4, 4 Italian 5; any other index 1.
int TableForLanguage(int languageIndex);
// The two bytes of a key; null outside the table.
const char* Key(int table, int row, int group, int place);

}  // namespace nameentry
