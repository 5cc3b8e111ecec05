// Writes town tables ("tagCscvTownTable" rows): a town's setting rows and the objects along its street with their two entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modes/dori/root/DoriRootRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

using TownTableRow = ::tagCscvTownTable;

class TownTableWriter : public RecordTableWriter<TownTableRow> {
 public:
  // A setting row with its settings text ("timestop=1\n").
  TownTableRow& Setting(std::string_view settings, int32_t code = 0);
  // An object of that kind and picture at x; both entries empty (kind 0, no event).
  TownTableRow& Object(int32_t kind, int32_t picture, int32_t x, int32_t width = 0);
  // Fills entry 0 or 1 of a row.
  static void SetEntry(TownTableRow& row, int entry, int32_t kind, std::string_view label,
                       std::string_view argument = {}, int32_t event = -1);
};

}  // namespace hgtools
