// Writes the hero mode's item table.
#include "tools/writers/ItemTableWriter.h"

#include <stdexcept>

#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

namespace {
// Holds item rows in memory and serialises them through TableWriter in index order. Row gives
// access to a row and fills gaps with empty ones, Set puts name and kind on top of it, and
// Equipment builds on Set.
DoriItemRow EmptyItemRow(int index) {
  DoriItemRow row{};
  row.id = index;
  row.value = -1;
  return row;
}
}  // namespace

ItemTableWriter::ItemTableWriter(int rows) {
  for (int i = 0; i < rows; ++i) rows_.push_back(EmptyItemRow(i));
}

// On a table of 3 rows, Row(5) appends rows 3, 4 and 5. Growth can move the vector, so a reference
// from an earlier call may dangle after it.
DoriItemRow& ItemTableWriter::Row(int index) {
  if (index < 0) throw std::invalid_argument("item rows have no negative index");
  while (static_cast<int>(rows_.size()) <= index) rows_.push_back(EmptyItemRow(static_cast<int>(rows_.size())));
  return rows_[static_cast<size_t>(index)];
}

DoriItemRow& ItemTableWriter::Set(int index, std::string_view name, int32_t kind) {
  DoriItemRow& row = Row(index);
  // Only name and kind are replaced; other fields keep earlier values.
  SetText(row.name, name);
  row.kind = kind;
  return row;
}

DoriItemRow& ItemTableWriter::Equipment(int index, std::string_view name, int32_t kind, int32_t look, int32_t price,
                                        const std::array<int32_t, 7>& status) {
  DoriItemRow& row = Set(index, name, kind);
  row.look = look;
  row.price = price;
  row.maxHp = status[0];
  row.atk = status[1];
  row.def = status[2];
  row.weight = status[3];
  row.speed = status[4];
  row.hit = status[5];
  row.dodge = status[6];
  return row;
}

std::vector<uint8_t> ItemTableWriter::Bytes() const {
  TableWriter table(sizeof(DoriItemRow));
  for (const DoriItemRow& row : rows_) table.AddRecord(row);
  return table.Bytes();
}

}  // namespace hgtools
