// The records of a data table, copied out by row type, for checks of the sample data.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/data/CCscvTable.h"

namespace hgtest {

// The rows of a stage or global table (looked up as the game does), of that
// row type; empty when the table is missing or of another record size.
template <class Row>
std::vector<Row> TableRows(const char* name) {
  CCscvTable table;
  std::vector<Row> rows;
  if (!table.LoadChecked(name, sizeof(Row), "sample")) return rows;
  for (uint32_t i = 0; i < table.GetNum(); ++i) {
    Row row;
    std::memcpy(&row, table.GetData(i), sizeof row);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace hgtest
