// The evil-lord unit table's kind and terrain keywords.
#include "modes/evillord/root/SatanRecords.h"

namespace satankind {
// Holds the unit table's keywords and turns a stored kind value back into its keyword's index.
// kKindNames and kKindValues run in parallel, so a kind added or moved in one needs the same
// change in the other, and IndexOf's answer fits both.
const char* const kKindNames[kKindCount] = {
    "NO",         "MAO",        "POWER",      "SHOT",       "SPEED",      "E_POWER",  "E_SHOT",    "E_SPEED",
    "B_POWER",    "B_SHOT",     "B_SPEED",    "GUARDIAN",   "MINISTER",   "BUILD",    "TRAP",      "EFFECT",
    "TURRET",     "SNAG",       "GATE",       "BIG4_FIRE",  "BIG4_PLANT", "BIG4_INSEC", "BIG4_WATER", "SP_EFFECT",
    "B_NEUTRAL",  "ALL",        "PLAYER",     "PLAYER_ATK", "ENEMY",      "ENEMY_ATK",
};
const int32_t kKindValues[kKindCount] = {
    kNo,       kMao,       kPower,     kShot,       kSpeed,     kEPower,  kEShot,   kESpeed,  kBPower,  kBShot,
    kBSpeed,   kGuardian,  kMinister,  kBuild,      kTrap,      kEffect,  kTurret,  kSnag,    kGate,    kBig4Fire,
    kBig4Plant, kBig4Insect, kBig4Water, kSpEffect, kBNeutral,  kAll,     kPlayer,  kPlayerAttack, kEnemy, kEnemyAttack,
};
// Compares whole values, not bits, and the first match wins: 8176 is both PLAYER_ATK and ENEMY_ATK
// and gives 27, not 29, while a mix such as 6 (POWER and SHOT) has no keyword and gives 0.
int32_t IndexOf(int32_t value) {
  for (int i = 0; i < kKindCount; ++i) {
    if (kKindValues[i] == value) return i;
  }
  return 0;
}

const char* const kTerrainNames[kTerrainCount] = {
    "GROUND", "WALL", "GRASS", "DESERT", "WASTELAND", "POISON", "SNOW",
    "FOREST", "BEACH", "WATER", "SHIP", "SKY", "FIRE", "GRAVE",
};
}  // namespace satankind
