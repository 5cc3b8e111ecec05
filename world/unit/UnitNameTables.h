// The battle modes' unit-table names: each mode's flag names with their values and its terrain list, in table order.
#pragma once

#include <cstdint>
#include <span>

// What a mode gives its unit table reader before loading it.
struct UnitNameTables {
  const char* fileName;
  // Kind and hit names and their values; empty for the princess mode.
  std::span<const char* const> flagNames;
  std::span<const int32_t> flagValues;
  // Bit i of a terrain mask stands for terrain name i.
  std::span<const char* const> terrainNames;
};

// "UnitTbl.dat": 30 flags, 14 terrains.
const UnitNameTables& EvilLordUnitNames();
// "KnightUnitTbl.dat": 29 flags, 14 terrains.
const UnitNameTables& KnightUnitNames();
// "princessUnitTbl.dat": no flags, 15 terrains.
const UnitNameTables& PrincessUnitNames();
