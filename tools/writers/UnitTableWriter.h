// Writes unit tables ("UNIT_TBL" rows): the battle modes' units with their name texts, sprite, box and children.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/writers/TableWriter.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"

namespace hgtools {

// One unit as a fixture or the sample data describes it; fields left out
// keep these defaults.
struct UnitSpec {
  int32_t id = 0;
  std::string_view name;
  int32_t category = 0;   // 10: a child of the earlier unit with the same id
  int32_t kind = 0;       // index into the mode's flag table
  std::string_view hitNames;      // "ENEMY|TRAP"
  std::string_view terrainNames;  // the terrains that block it: "WALL|WATER"
  std::string_view secondNames;   // flag names, or the princess mode's action text
  int32_t maxHp = 1;
  UnitStats stats;
  int32_t linkedUnitId = -1;
  int32_t texture = UnitRecord::kNoTexture;
  int32_t sheetU = 0;
  int32_t sheetV = 0;
  int32_t cellSize = 32;
  int32_t shadow = 0;
  float height = 0.0f;
  int32_t animMode = 0;
  int32_t frameCount = 0;
  int32_t noDirection = 0;
  std::array<int32_t, 6> subUnits{};
  // Half width, half depth and height of the hit box, written as "x|y|z".
  std::array<int32_t, 3> box{};
  // A mode's named fields (world/unit/UnitFields.h), written last over the
  // fields above: {evillordunit::kSuccessorUnitId, 12}.
  struct Named {
    UnitField field;
    double value;
  };
  std::vector<Named> named;
};

class UnitTableWriter {
 public:
  UnitTableWriter& Add(const UnitSpec& unit);
  // A row as given, for fixtures the field setters cannot describe (bad kinds, unterminated texts).
  UnitTableWriter& AddRow(const UNIT_TBL& row);

  // The row a unit becomes.
  static UNIT_TBL Row(const UnitSpec& unit);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(UNIT_TBL)};
};

}  // namespace hgtools
