// Sample unit tables of the evil lord's campaign and the princess's heroes, foes and objects drawn from the common effect sheet (the knight's are built with his mode's tables).
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UnitTableWriter.h"

namespace hgtools {
namespace {

// The common effect sheet (slot 70): 32-pixel cells, four rows per unit for
// the four facings, frames along the row.
constexpr int32_t kUnitSheet = 70;
constexpr int32_t kUnitCell = 32;

// The princess table has no flag table: kinds are the rows' own numbers.
std::vector<uint8_t> PrincessUnits() {
  return UnitTableWriter()
      .Add({.id = 0,
            .name = "Princess",
            .kind = 0,
            .terrainNames = "WALL|WATER|SWAMP",
            .maxHp = 50,
            .texture = kUnitSheet,
            .sheetU = 0,
            .sheetV = 0,
            .cellSize = kUnitCell,
            .shadow = 1,
            .frameCount = 4,
            .box = {10, 8, 40}})
      .Add({.id = 1,
            .name = "Arrow",
            .kind = 1,
            .terrainNames = "WALL",
            .maxHp = 1,
            .texture = kUnitSheet,
            .sheetU = 384,
            .sheetV = 128,
            .cellSize = kUnitCell,
            .animMode = 1,
            .frameCount = 4,
            .box = {4, 4, 8}})
      .Add({.id = 10,
            .name = "Goblin",
            .kind = 2,
            .terrainNames = "WALL|WATER",
            .maxHp = 20,
            .texture = kUnitSheet,
            .sheetU = 256,
            .sheetV = 0,
            .cellSize = kUnitCell,
            .shadow = 1,
            .frameCount = 4,
            .box = {8, 6, 24}})
      .Add({.id = 20,
            .name = "Gate",
            .kind = 3,
            .terrainNames = "WALL",
            .maxHp = 200,
            .texture = kUnitSheet,
            .sheetU = 128,
            .sheetV = 128,
            .cellSize = kUnitCell,
            .animMode = 2,
            .frameCount = 4,
            .noDirection = 1,
            .box = {32, 8, 64}})
      .Bytes();
}

}  // namespace

void BuildSampleUnits(SampleTree& tree) {
  tree.AddGlobalTable("UnitTbl.dat", SampleSatanUnits());
  tree.AddGlobalTable("princessUnitTbl.dat", PrincessUnits());
}

}  // namespace hgtools
