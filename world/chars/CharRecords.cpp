// The character tables: loading with their record checks, typed access to their rows, and the status keywords.
#include "world/chars/CharRecords.h"

#include <algorithm>

#include "runtime/data/CCscvTable.h"
#include "runtime/util/Crc32.h"

namespace {

constexpr uint32_t kStatKeywordHashes[kStatKeywordCount] = {
    CalcCrc32String("MAXHP"), CalcCrc32String("ATK"), CalcCrc32String("DEF"),   CalcCrc32String("WEIGHT"),
    CalcCrc32String("SPEED"), CalcCrc32String("HIT"), CalcCrc32String("DODGE"), CalcCrc32String("ATTRIBUTE"),
    CalcCrc32String("KIND"),  CalcCrc32String("HP"),
};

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
  return kCellPixels * std::clamp(row.cellUnit, -kSheetLimit / kCellPixels, kSheetLimit / kCellPixels);
}

int FindStatKeyword(const char* word) {
  const uint32_t hash = CalcCrc32String(word);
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

const ActionRecord* ActionRows(const CCscvTable* table, int32_t* outCount) {
  return RowsOf<ActionRecord>(table, outCount);
}

const DoriItemRow* ItemRowOf(const CCscvTable* table, int32_t item) {
  int32_t count = 0;
  const DoriItemRow* rows = RowsOf<DoriItemRow>(table, &count);
  return item >= 0 && item < count ? &rows[item] : nullptr;
}
