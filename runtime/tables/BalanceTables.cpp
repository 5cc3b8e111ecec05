// Loading and looking up the shared balance tables.
#include "runtime/tables/BalanceTables.h"

#include <cstring>

// Fills tables through the checked loader and reads them by index or by name. Rows come in two
// shapes, tagCscvBallance rows and mode rows read as raw bytes, so lookups that depend on a shape
// compare the record size first. Misses come back as null or 0 instead of stopping the caller.
bool BalanceTables::Load(CCscvTable* table, const Source& source) {
  return table != nullptr && table->LoadChecked(source.file, source.recordSize, source.structTag);
}

void BalanceTables::Reload(CCscvTable* hero, CCscvTable* satan, CCscvTable* knight, bool hard) {
  // The three results are dropped: one refused table does not keep the others from loading.
  Load(hero, hard ? kHeroHard : kHero);
  Load(satan, hard ? kSatanHard : kSatan);
  Load(knight, hard ? kKnightHard : kKnight);
}

void BalanceTables::LoadCommonAnim(CCscvTable*& table) {
  // Row pointers taken from the old table end here. The caller's pointer then names the new table
  // even if its load is refused.
  CCscvTable::Delete(table);
  table = new CCscvTable();
  Load(table, kCommonAnim);
}

const tagCscvBallance* BalanceTables::BallanceRow(const CCscvTable* table, int i) {
  if (table == nullptr || i < 0 || table->GetRecordSize() != sizeof(tagCscvBallance)) return nullptr;
  return reinterpret_cast<const tagCscvBallance*>(table->GetData(static_cast<uint32_t>(i)));
}

float BalanceTables::BallanceValue(const CCscvTable* table, int i, int column) {
  const tagCscvBallance* row = BallanceRow(table, i);
  if (row == nullptr || column < 1 || column > 4) return 0.0f;
  // Columns count from 1, so column 4 reads value[3].
  return row->value[column - 1];
}

const uint8_t* BalanceTables::FindByName(const CCscvTable* table, const char* name) {
  if (table == nullptr) return nullptr;
  const uint32_t size = table->GetRecordSize();
  for (uint32_t i = 0; i < table->GetNum(); ++i) {
    const uint8_t* row = table->GetData(i);
    if (RowNameEquals(row, size, name)) return row;
  }
  return nullptr;
}

float BalanceTables::ModeRowValue(const uint8_t* row, int k) {
  if (row == nullptr || k < 0 || k >= kModeRowValues) return 0.0f;
  float value = 0.0f;
  // The value is copied out of the raw bytes, so the row needs no float alignment; k = 2 reads
  // bytes 40 to 43.
  std::memcpy(&value, row + 32 + 4 * k, sizeof(value));
  return value;
}

const uint8_t* BalanceTables::FindModeRowAfter(const CCscvTable* table, const char* name, int n) {
  if (table == nullptr || n < 0 || table->GetRecordSize() != kModeBalanceRowSize) return nullptr;
  const uint32_t count = table->GetNum();
  for (uint32_t i = 0; i < count; ++i) {
    if (!RowNameEquals(table->GetData(i), kModeBalanceRowSize, name)) continue;
    // Comparing n with the rows left avoids an overflowing i + n. With 10 rows and the name at row
    // 7, n = 2 gives row 9 and n = 3 gives null.
    return static_cast<uint32_t>(n) < count - i ? table->GetData(i + static_cast<uint32_t>(n)) : nullptr;
  }
  return nullptr;
}
