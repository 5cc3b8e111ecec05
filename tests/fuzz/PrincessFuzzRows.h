// Shared by the princess fuzz targets: inputs that open with raw unit rows, loaded as the root's unit table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/writers/UnitTableWriter.h"

namespace fuzzseeds {

// A seed: the row count, the units' rows, then the target's own bytes.
inline std::vector<uint8_t> PrincessRowsInput(const std::vector<hgtools::UnitSpec>& units,
                                              const std::vector<uint8_t>& tail) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(units.size())};
  for (const hgtools::UnitSpec& unit : units) {
    const UNIT_TBL row = hgtools::UnitTableWriter::Row(unit);
    const auto* raw = reinterpret_cast<const uint8_t*>(&row);
    bytes.insert(bytes.end(), raw, raw + sizeof row);
  }
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// Reads a row count (one byte, modulo maxRows + 1) and that many raw rows
// into the root's unit table; *rest is what follows. False, with nothing
// loaded, when the input is shorter than its rows.
inline bool LoadPrincessFuzzRows(CPrincessZemra& root, const uint8_t* data, size_t size, size_t maxRows,
                                 std::span<const uint8_t>* rest) {
  if (size < 1) return false;
  const size_t rows = data[0] % (maxRows + 1);
  std::span<const uint8_t> after(data + 1, size - 1);
  if (after.size() < rows * sizeof(UNIT_TBL)) return false;
  hgtools::UnitTableWriter table;
  for (size_t r = 0; r < rows; ++r) {
    UNIT_TBL row;
    std::memcpy(&row, after.data() + r * sizeof row, sizeof row);
    table.AddRow(row);
  }
  *rest = after.subspan(rows * sizeof(UNIT_TBL));
  princesstest::LoadPrincessUnits(root, table.Bytes());
  return true;
}

}  // namespace fuzzseeds
