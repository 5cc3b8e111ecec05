// The evil-lord, knight and princess unit-table names.
#include "world/unit/UnitNameTables.h"

#include <iterator>

namespace {

// Paired with the values below by position, so an insertion or reordering must be made in both
// arrays.
constexpr const char* kEvilLordFlagNames[] = {
    "NO",         "MAO",        "POWER",      "SHOT",       "SPEED",     "E_POWER",   "E_SHOT",   "E_SPEED",
    "B_POWER",    "B_SHOT",     "B_SPEED",    "GUARDIAN",   "MINISTER",  "BUILD",     "TRAP",     "EFFECT",
    "TURRET",     "SNAG",       "GATE",       "BIG4_FIRE",  "BIG4_PLANT", "BIG4_INSEC", "BIG4_WATER", "SP_EFFECT",
    "B_NEUTRAL",  "ALL",        "PLAYER",     "PLAYER_ATK", "ENEMY",     "ENEMY_ATK",
};
// Entries 1 to 24 are single bits, entry n being 1 << (n - 1); the last five are combinations.
// PLAYER is 0x40F: MAO, POWER, SHOT and SPEED (0xF) plus GUARDIAN (0x400).
constexpr int32_t kEvilLordFlagValues[] = {
    0,        0x1,      0x2,      0x4,      0x8,      0x10,     0x20,     0x40,     0x80,   0x100,
    0x200,    0x400,    0x800,    0x1000,   0x2000,   0x4000,   0x8000,   0x10000,  0x20000, 0x40000,
    0x80000,  0x100000, 0x200000, 0x400000, 0x800000, 0x20FFF,  0x40F,    0x1FF0,   0x800BF0, 0x1FF0,
};
// Catches a missing or extra entry at compile time, but not two entries swapped in one array.
static_assert(std::size(kEvilLordFlagNames) == 30 && std::size(kEvilLordFlagValues) == 30);

constexpr const char* kKnightFlagNames[] = {
    "NO",        "KNIGHT", "PRIEST", "BEAST",   "GHOST",  "DEATH",    "NOISE",      "GREARD",
    "GREARD_EX", "BULLWOOD", "BULLWOOD_EX", "ROSEA", "ROSEA_EX", "BUILD", "TRAP",     "EFFECT",
    "NEST",      "BELL",   "TOOL",   "SCARECROW", "MEAT", "SLASH",    "BOMB",       "PIYO2",
    "MANNEQUIN", "PLAYER", "SPENEMY", "MOB",    "ENEMYS",
};
// Bits have meaning only within their mode: 0x400 is ROSEA here and GUARDIAN for the evil lord.
// The last four are combinations: ENEMYS 0xFDC is SPENEMY (0xFC0), MOB (0x14) and GHOST (0x8).
constexpr int32_t kKnightFlagValues[] = {
    0,       0x1,     0x2,     0x4,      0x8,      0x10,     0x20,     0x40,     0x80,     0x100,
    0x200,   0x400,   0x800,   0x1000,   0x2000,   0x4000,   0x8000,   0x10000,  0x20000,  0x40000,
    0x80000, 0x100000, 0x200000, 0x400000, 0x800000, 0x3,     0xFC0,    0x14,     0xFDC,
};
static_assert(std::size(kKnightFlagNames) == 29 && std::size(kKnightFlagValues) == 29);

// Bit 0 first. The princess keeps the first thirteen and ends with her own two.
constexpr const char* kTerrainNames[] = {
    "GROUND", "WALL", "GRASS", "DESERT", "WASTELAND", "POISON", "SNOW",
    "FOREST", "BEACH", "WATER", "SHIP",  "SKY",       "FIRE",   "GRAVE",
};
// Position sets the bit, so bit 13 (0x2000) is SWAMP here but GRAVE in the list above. Inserting a
// name would shift the meaning of every later bit.
constexpr const char* kPrincessTerrainNames[] = {
    "GROUND", "WALL", "GRASS", "DESERT", "WASTELAND", "POISON", "SNOW", "FOREST",
    "BEACH",  "WATER", "SHIP", "SKY",   "FIRE",      "SWAMP",  "GODDESS",
};
static_assert(std::size(kTerrainNames) == 14 && std::size(kPrincessTerrainNames) == 15);

}  // namespace

// Built on the first call and shared by later ones. The spans only view the arrays above, which
// have static storage, so the reference stays usable.
const UnitNameTables& EvilLordUnitNames() {
  static const UnitNameTables tables{"UnitTbl.dat", kEvilLordFlagNames, kEvilLordFlagValues, kTerrainNames};
  return tables;
}

const UnitNameTables& KnightUnitNames() {
  static const UnitNameTables tables{"KnightUnitTbl.dat", kKnightFlagNames, kKnightFlagValues, kTerrainNames};
  return tables;
}

const UnitNameTables& PrincessUnitNames() {
  // The two empty initialisers give zero-length spans, so a loop over the flags does nothing.
  static const UnitNameTables tables{"princessUnitTbl.dat", {}, {}, kPrincessTerrainNames};
  return tables;
}
