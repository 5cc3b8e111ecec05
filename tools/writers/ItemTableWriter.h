// Writes the hero mode's item table ("Item.dat"): 104-byte item rows whose id is their row index.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "world/chars/CharRecords.h"

namespace hgtools {

class ItemTableWriter {
 public:
  // The table's rows start empty: KIND 0 (a flag item), no name, effect id -1.
  explicit ItemTableWriter(int rows);

  // Row index (the table grows to hold it) with its name and kind; the rest of
  // the row is for the caller to fill.
  DoriItemRow& Set(int index, std::string_view name, int32_t kind);
  // Equipment of kind 2-7: its look (the drawn part or ride picture), price and
  // the seven status values MAXHP, ATK, DEF, WEIGHT, SPEED, HIT, DODGE.
  DoriItemRow& Equipment(int index, std::string_view name, int32_t kind, int32_t look, int32_t price,
                         const std::array<int32_t, 7>& status);
  DoriItemRow& Row(int index);

  int Count() const { return static_cast<int>(rows_.size()); }
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<DoriItemRow> rows_;
};

}  // namespace hgtools
