// Sample unit tables of the three battle modes: the evil lord's campaign units, and the knight's and princess's heroes, foes and objects drawn from the common effect sheet.
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UnitTableWriter.h"

namespace hgtools {
namespace {

// The common effect sheet (slot 70): 32-pixel cells, four rows per unit for
// the four facings, frames along the row.
constexpr int32_t kUnitSheet = 70;
constexpr int32_t kUnitCell = 32;

// The knight's units; kinds index his flag table (1 KNIGHT, 2 PRIEST, 3 BEAST,
// 4 GHOST, 13 BUILD, 19 SCARECROW). A ghost floats over everything.
std::vector<uint8_t> KnightUnits() {
  return UnitTableWriter()
      .Add({.id = 0,
            .name = "Knight",
            .kind = 1,
            .hitNames = "ENEMYS",
            .terrainNames = "WALL|WATER",
            .maxHp = 100,
            .stats = {10, 8, 2.0f, 4, 64, 24},
            .texture = kUnitSheet,
            .sheetU = 0,
            .sheetV = 0,
            .cellSize = kUnitCell,
            .shadow = 1,
            .frameCount = 4,
            .box = {10, 8, 40}})
      .Add({.id = 1,
            .name = "Sage",
            .kind = 2,
            .hitNames = "ENEMYS",
            .terrainNames = "WALL|WATER",
            .maxHp = 60,
            .stats = {0, 4, 1.0f, 1, 0, 0},
            .texture = kUnitSheet,
            .sheetU = 128,
            .sheetV = 0,
            .cellSize = kUnitCell,
            .shadow = 1,
            .frameCount = 4,
            .box = {10, 8, 40}})
      .Add({.id = 10,
            .name = "Wolf",
            .kind = 3,
            .hitNames = "PLAYER",
            .terrainNames = "WALL|WATER",
            .maxHp = 20,
            .stats = {4, 1, 2.5f, 1, 160, 20},
            .texture = kUnitSheet,
            .sheetU = 256,
            .sheetV = 0,
            .cellSize = kUnitCell,
            .shadow = 1,
            .frameCount = 4,
            .box = {10, 6, 20}})
      .Add({.id = 11,
            .name = "Ghost",
            .kind = 4,
            .hitNames = "PLAYER",
            .maxHp = 15,
            .stats = {3, 0, 1.0f, 0, 200, 20},
            .texture = kUnitSheet,
            .sheetU = 384,
            .sheetV = 0,
            .cellSize = kUnitCell,
            .shadow = 1,
            .height = 16.0f,
            .frameCount = 4,
            .box = {8, 8, 24}})
      .Add({.id = 20,
            .name = "Nest",
            .kind = 13,
            .hitNames = "PLAYER",
            .terrainNames = "WALL",
            .maxHp = 150,
            .texture = kUnitSheet,
            .sheetU = 128,
            .sheetV = 128,
            .cellSize = kUnitCell,
            .animMode = 2,
            .frameCount = 4,
            .noDirection = 1,
            .box = {16, 12, 40}})
      .Add({.id = 40,
            .name = "Scarecrow",
            .kind = 19,
            .hitNames = "MOB",
            .terrainNames = "WALL",
            .maxHp = 30,
            .texture = kUnitSheet,
            .sheetU = 256,
            .sheetV = 128,
            .cellSize = kUnitCell,
            .animMode = 3,
            .frameCount = 1,
            .noDirection = 1,
            .box = {8, 6, 32}})
      .Bytes();
}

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
  tree.AddGlobalTable("KnightUnitTbl.dat", KnightUnits());
  tree.AddGlobalTable("princessUnitTbl.dat", PrincessUnits());
}

}  // namespace hgtools
