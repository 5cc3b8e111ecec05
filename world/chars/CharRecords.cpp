// The character tables: loading with their record checks, typed access to their rows, and the status keywords.
#include "world/chars/CharRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/data/CCscvTable.h"
#include "runtime/util/Crc32.h"

namespace {

// Gives typed access to the character tables and turns their values into sheet cells and keyword
// indices. The row getters go through RowsOf, which hands out a table's raw records only when
// their size matches the row type. FrameCellsOf limits and snaps a row's sheet position before
// building picture names from it. The order of the hashes below is the index FindStatKeyword
// returns, so a new order would change the meaning of every index.
constexpr uint32_t kStatKeywordHashes[kStatKeywordCount] = {
    CalcCrc32String("MAXHP"), CalcCrc32String("ATK"), CalcCrc32String("DEF"),   CalcCrc32String("WEIGHT"),
    CalcCrc32String("SPEED"), CalcCrc32String("HIT"), CalcCrc32String("DODGE"), CalcCrc32String("ATTRIBUTE"),
    CalcCrc32String("KIND"),  CalcCrc32String("HP"),
};

// The count is zeroed first, so a caller looping up to it does nothing when the table is refused.
// Only the record size is checked, not the contents.
template <typename Row>
const Row* RowsOf(const CCscvTable* table, int32_t* outCount) {
  *outCount = 0;
  if (table == nullptr || table->GetRecordSize() != sizeof(Row) || table->GetNum() == 0) return nullptr;
  *outCount = static_cast<int32_t>(table->GetNum());
  return reinterpret_cast<const Row*>(table->GetData(0));
}

}  // namespace

int32_t SheetValue(int32_t value) { return std::clamp(value, -kSheetLimit, kSheetLimit); }

int32_t CellPixels(const OBJECT_TBL& row) {
  // The unit is clamped to 524288 either way before the multiplication, so the product stays
  // within kSheetLimit and cannot overflow. A unit of 2 gives 64 pixels.
  return kCellPixels * std::clamp(row.cellUnit, -kSheetLimit / kCellPixels, kSheetLimit / kCellPixels);
}

namespace {

// Cell coordinate snapped to the nearest multiple of cell (halves round up).
int SnapToCell(int value, int cell) {
  // A zero cell size would divide by zero below. With a cell of 32, 79 snaps to 64 and 80 to 96.
  if (cell == 0) return value;
  const int quotient = value / cell;
  const int remainder = value % cell;
  if (remainder == 0) return value;
  return remainder >= cell / 2 ? (quotient + 1) * cell : quotient * cell;
}

// The animation kinds drawn with two frames.
bool HasSecondFrame(int32_t animStyle) { return animStyle == 0 || animStyle == 2 || animStyle == 3 || animStyle == 5; }

}  // namespace

// With a 64-pixel cell, position (70, 64) snaps to "64_64" and the second frame is "128_64", one
// cell to the right. On the lettered sheet they are "64_64a" and "64_64b".
ObjectFrameCells FrameCellsOf(const OBJECT_TBL& row) {
  ObjectFrameCells cells{};
  const int cell = CellPixels(row);
  const int x = SnapToCell(SheetValue(row.cellX), cell);
  const int y = SnapToCell(SheetValue(row.cellY), cell);
  const bool lettered = row.textureSlot == kLetteredSheetSlot;
  std::snprintf(cells.first, sizeof cells.first, lettered ? "%d_%da" : "%d_%d", x, y);
  if (!HasSecondFrame(row.animStyle)) return cells;
  if (lettered) {
    std::snprintf(cells.second, sizeof cells.second, "%d_%db", x, y);
  } else {
    std::snprintf(cells.second, sizeof cells.second, "%d_%d", x + cell, y);
  }
  return cells;
}

int FindStatKeyword(const char* word) {
  const uint32_t hash = CalcCrc32String(word);
  // Only hashes are compared, never the words themselves.
  for (int i = 0; i < kStatKeywordCount; ++i) {
    if (kStatKeywordHashes[i] == hash) return i;
  }
  return -1;
}

bool LoadObjectTable(CCscvTable* table) {
  return table->LoadChecked(kObjectTableFile, sizeof(OBJECT_TBL), "OBJECT_TBL");
}

bool LoadActionPatternTable(CCscvTable* table) {
  return table->LoadChecked(kActionPatternFile, sizeof(ActionRecord), "ACTION_PATTERN");
}

const OBJECT_TBL* ObjectRows(const CCscvTable* table, int32_t* outCount) { return RowsOf<OBJECT_TBL>(table, outCount); }

const DoriItemRow* ItemRows(const CCscvTable* table, int32_t* outCount) {
  return RowsOf<DoriItemRow>(table, outCount);
}

const DoriItemRow* ItemNamed(const CCscvTable* table, const char* text, size_t textSize, int32_t kind) {
  if (text == nullptr) return nullptr;
  const size_t length = strnlen(text, textSize);
  // Besides refusing long texts, this keeps name[length] below inside the array.
  if (length >= sizeof DoriItemRow::name) return nullptr;
  int32_t count = 0;
  const DoriItemRow* rows = ItemRows(table, &count);
  for (int32_t i = 0; i < count; ++i) {
    if (kind >= 0 && rows[i].kind != kind) continue;
    if (std::strncmp(rows[i].name, text, sizeof rows[i].name) == 0 && rows[i].name[length] == '\0') return &rows[i];
  }
  return nullptr;
}

const ActionRecord* ActionRows(const CCscvTable* table, int32_t* outCount) {
  return RowsOf<ActionRecord>(table, outCount);
}

// Looks up by position, not by the id field. A refused table has a count of 0, so every index
// gives null.
const DoriItemRow* ItemRowOf(const CCscvTable* table, int32_t item) {
  int32_t count = 0;
  const DoriItemRow* rows = RowsOf<DoriItemRow>(table, &count);
  return item >= 0 && item < count ? &rows[item] : nullptr;
}
