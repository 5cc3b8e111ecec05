// Knight tool rows.
#include "tools/writers/KnightToolTableWriter.h"

#include "tools/writers/TextField.h"

namespace hgtools {

// Turns a tool description into a table record. Row starts from a zeroed record and stores
// nothing, so it can be used alone; Add passes the same result to the base table and returns the
// stored row.
tagKnightToolBox KnightToolTableWriter::Row(const KnightToolFields& tool) {
  tagKnightToolBox row{};
  row.id = tool.id;
  SetText(row.name, tool.unitName);
  row.speedFactor = tool.speedFactor;
  row.carriedKind = tool.carriedKind;
  row.carryLook = tool.carryLook;
  row.idleCost = tool.idleCost;
  row.walkCost = tool.walkCost;
  row.useKind = tool.useKind;
  row.unitId = tool.unitId;
  row.useCost = tool.useCost;
  row.slashIndex = tool.slashIndex;
  return row;
}

tagKnightToolBox& KnightToolTableWriter::Add(const KnightToolFields& tool) { return AddRow(Row(tool)); }

}  // namespace hgtools
