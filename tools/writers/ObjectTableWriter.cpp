// The object-table writer.
#include "tools/writers/ObjectTableWriter.h"

#include "tools/writers/TextField.h"

namespace hgtools {

// Builds object rows and appends them to a table. Row only makes a record with plain defaults;
// callers adjust it and then pass it to Add, which returns the writer for chaining, not the row.
OBJECT_TBL ObjectTableWriter::Row(int32_t id, std::string_view name, int32_t textureSlot) {
  OBJECT_TBL row{};
  row.id = id;
  SetText(row.name, name);
  row.hp = row.atk = row.def = row.speed = row.weight = row.hit = row.dodge = 10;
  row.textureSlot = textureSlot;
  row.cellUnit = 1;
  row.frameLength = 10;
  row.actions[0] = row.actions[1] = row.actions[2] = -1;
  return row;
}

ObjectTableWriter& ObjectTableWriter::Add(const OBJECT_TBL& row) {
  table_.AddRecord(row);
  return *this;
}

}  // namespace hgtools
