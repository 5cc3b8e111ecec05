// The unit-table writer.
#include "tools/writers/UnitTableWriter.h"

#include <algorithm>
#include <string>

#include "tools/writers/TextField.h"

namespace hgtools {

// Turns a unit description into one table row by copying numbers, cutting texts into their fixed
// fields and then laying the named fields over the result. Add builds such a row and appends it,
// while AddRow appends a finished one unchanged.
UNIT_TBL UnitTableWriter::Row(const UnitSpec& unit) {
  UNIT_TBL row{};
  row.id = unit.id;
  SetText(row.name, unit.name);
  row.category = unit.category;
  row.kind = unit.kind;
  SetText(row.hitNames, unit.hitNames);
  row.maxHp = unit.maxHp;
  row.actorParam1 = unit.stats.stat1;
  row.actorParam2 = unit.stats.stat2;
  row.actorParam3 = unit.stats.stat3;
  row.actorParam4 = unit.stats.stat4;
  row.actorParam5 = static_cast<float>(unit.stats.stat5);
  row.actorParam6 = static_cast<float>(unit.stats.stat6);
  row.linkedUnitId = unit.linkedUnitId;
  SetText(row.terrainNames, unit.terrainNames);
  row.texture = unit.texture;
  row.sheetU = unit.sheetU;
  row.sheetV = unit.sheetV;
  row.cellSize = unit.cellSize;
  row.shadow = unit.shadow;
  row.height = unit.height;
  row.animMode = unit.animMode;
  row.frameCount = unit.frameCount;
  row.noDirection = unit.noDirection;
  SetText(row.secondNames, unit.secondNames);
  // Copies all six ids, unused ones as 0, so the row's array must hold at least six.
  std::copy(unit.subUnits.begin(), unit.subUnits.end(), row.subUnits);
  // A box of 16, 8, 40 becomes "16|8|40"; SetText cuts a text that is too long for the field.
  SetText(row.boxText, std::to_string(unit.box[0]) + "|" + std::to_string(unit.box[1]) + "|" +
                           std::to_string(unit.box[2]));
  // Every named field sits on a word the row fills from a number.
  for (const UnitSpec::Named& named : unit.named) SetUnitRowField(row, named.field, named.value);
  return row;
}

UnitTableWriter& UnitTableWriter::Add(const UnitSpec& unit) { return AddRow(Row(unit)); }

UnitTableWriter& UnitTableWriter::AddRow(const UNIT_TBL& row) {
  table_.AddRecord(row);
  return *this;
}

}  // namespace hgtools
