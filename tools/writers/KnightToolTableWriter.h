// Writes the knight tool table "knightToolTbl.dat" (tagKnightToolBox rows): what the knight can hold, what it costs and what using it does.
#pragma once

#include <cstdint>
#include <string_view>

#include "modes/knight/root/KnightRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

// One tool as a fixture or the sample data describes it; fields left out keep
// these defaults (an item carried at full speed that costs nothing).
struct KnightToolFields {
  int32_t id = 0;
  std::string_view unitName;
  int32_t useKind = tagKnightToolBox::kSet;
  int32_t unitId = -1;
  float speedFactor = 1.0f;
  int32_t carriedKind = 0;
  int32_t carryLook = 0;
  float idleCost = 0.0f;
  float walkCost = 0.0f;
  float useCost = 0.0f;
  int32_t slashIndex = 0;
};

class KnightToolTableWriter : public RecordTableWriter<tagKnightToolBox> {
 public:
  tagKnightToolBox& Add(const KnightToolFields& tool);
  // The row a tool becomes.
  static tagKnightToolBox Row(const KnightToolFields& tool);
};

}  // namespace hgtools
