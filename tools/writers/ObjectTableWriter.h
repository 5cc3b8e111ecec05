// Writes object tables ("OBJECT_TBL" rows, "DoriObjectTbl.dat"): the characters of the hero mode's battles.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/writers/TableWriter.h"
#include "world/chars/CharRecords.h"

namespace hgtools {

class ObjectTableWriter {
 public:
  // A row with that id and name (cut to 23 characters) and plain defaults: a
  // one-cell sprite at (0, 0) of the slot, two frames of 10 game frames, side
  // values of 10, no attribute, no hit box and no actions (-1).
  static OBJECT_TBL Row(int32_t id, std::string_view name, int32_t textureSlot = 0);

  ObjectTableWriter& Add(const OBJECT_TBL& row);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(OBJECT_TBL)};
};

}  // namespace hgtools
