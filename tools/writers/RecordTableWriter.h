// RecordTableWriter: the common base of the writers that collect rows of one record struct and write them as a data table.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "tools/writers/TableWriter.h"

namespace hgtools {

// Rows stay editable until Bytes() writes them; a reference that Add returns
// holds until the next Add.
template <class Row>
class RecordTableWriter {
  static_assert(std::is_trivially_copyable_v<Row>, "a row is written as its bytes");

 public:
  Row& AddRow(const Row& row) {
    rows_.push_back(row);
    return rows_.back();
  }
  Row& RowAt(size_t index) { return rows_.at(index); }
  uint32_t Count() const { return static_cast<uint32_t>(rows_.size()); }
  // The table payload: the 16-byte header, then the rows in the order added.
  std::vector<uint8_t> Bytes() const {
    TableWriter table(sizeof(Row));
    for (const Row& row : rows_) table.AddRecord(row);
    return table.Bytes();
  }

 private:
  std::vector<Row> rows_;
};

}  // namespace hgtools
