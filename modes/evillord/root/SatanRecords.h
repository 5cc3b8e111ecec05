// The evil-lord mode's stage row, battle result and unit kinds, shared by its root and sub-scenes.
#pragma once

#include <cstddef>
#include <cstdint>

// One stage of "SatanMapsetting.dat".
struct SATAN_MAPSETTING {
  static constexpr uint32_t kRecordSize = 516;
  static constexpr const char* kStructTag = "SATAN_MAPSETTING";
  static constexpr int32_t kLastStageToken = 100;  // in the open list: the campaign ends here
  static constexpr int kRankThresholds = 4;

  int32_t stage;               //   0: 0..29, the progress entry; the stage dictionary is this + 1
  char title[64];              //   4
  int32_t scenario;            //  68: shown through "Scenario_%02d"
  char description[64];        //  72: lines separated by "\n"
  int32_t pointX;              // 136: the stage point on the world map
  int32_t pointY;              // 140
  char neighbours[32];         // 144: separated by "|"
  char openList[32];           // 176: separated by "|" and "_"
  int32_t honourBit;           // 208: 0..7, -1 none
  char mapFile[128];           // 212: under "res/mapdata/maouMap/"
  char rttFile[32];            // 340: empty: none
  char firstPlayUtt[32];       // 372: empty: none
  char afterClearUtt[32];      // 404: empty: the first-play one
  char eventList[32];          // 436
  char bgm[32];                // 468
  int32_t rankSeconds[kRankThresholds];  // 500: rank thresholds 1 to 4, whole seconds
};
static_assert(sizeof(SATAN_MAPSETTING) == SATAN_MAPSETTING::kRecordSize);
static_assert(offsetof(SATAN_MAPSETTING, neighbours) == 144);
static_assert(offsetof(SATAN_MAPSETTING, honourBit) == 208);
static_assert(offsetof(SATAN_MAPSETTING, mapFile) == 212);
static_assert(offsetof(SATAN_MAPSETTING, rttFile) == 340);
static_assert(offsetof(SATAN_MAPSETTING, eventList) == 436);
static_assert(offsetof(SATAN_MAPSETTING, bgm) == 468);
static_assert(offsetof(SATAN_MAPSETTING, rankSeconds) == 500);

// What a won battle hands to the result.
struct SatanBattleResult {
  int32_t valid = 0;             // 1: written by a won battle
  uint32_t clearTimeMs = 0;
  int32_t rank = 0;              // 0 from the battle, 1..5 from the result
  int32_t defeated = 0;
  int32_t experienceGained = 0;  // the points collected in the battle
  int32_t experienceAfter = 0;   // set by the result
  int32_t experienceNext = 0;    // set by the result; -1 at the top level
  int32_t summoned = 0;
};
static_assert(sizeof(SatanBattleResult) == 32);

// The unit kinds of "UnitTbl.dat" as flag values, and the groups the battle tests.
namespace satankind {
inline constexpr int32_t kNo = 0;
inline constexpr int32_t kMao = 1;
inline constexpr int32_t kPower = 2;
inline constexpr int32_t kShot = 4;
inline constexpr int32_t kSpeed = 8;
inline constexpr int32_t kEPower = 16;
inline constexpr int32_t kEShot = 32;
inline constexpr int32_t kESpeed = 64;
inline constexpr int32_t kBPower = 128;
inline constexpr int32_t kBShot = 256;
inline constexpr int32_t kBSpeed = 512;
inline constexpr int32_t kGuardian = 1024;
inline constexpr int32_t kMinister = 2048;
inline constexpr int32_t kBuild = 4096;
inline constexpr int32_t kTrap = 8192;
inline constexpr int32_t kEffect = 16384;
inline constexpr int32_t kTurret = 32768;
inline constexpr int32_t kSnag = 65536;
inline constexpr int32_t kGate = 131072;
inline constexpr int32_t kBig4Fire = 262144;
inline constexpr int32_t kBig4Plant = 524288;
inline constexpr int32_t kBig4Insect = 1048576;
inline constexpr int32_t kBig4Water = 2097152;
inline constexpr int32_t kSpEffect = 4194304;
inline constexpr int32_t kBNeutral = 8388608;
inline constexpr int32_t kAll = 135167;
inline constexpr int32_t kPlayer = 1039;
inline constexpr int32_t kPlayerAttack = 8176;
inline constexpr int32_t kEnemy = 8391664;
inline constexpr int32_t kEnemyAttack = 8176;

inline constexpr int32_t kBig4 = kBig4Fire | kBig4Plant | kBig4Insect | kBig4Water;  // 0x3C0000
inline constexpr int32_t kBossUnits = 0x800380;  // the "B_" units
inline constexpr int32_t kPlayerSide = 0x40F;
inline constexpr int32_t kUnmoored = kBuild | kTrap | kEffect;  // 0x7000: not kept inside the map

// The unit table's 30 kind keywords with their values, and its 14 terrains, in table order.
inline constexpr int kKindCount = 30;
extern const char* const kKindNames[kKindCount];
extern const int32_t kKindValues[kKindCount];
// The keyword index of a kind value (what a unit row stores), or 0 ("NO") for a value no keyword has.
int32_t IndexOf(int32_t value);
inline constexpr int kTerrainCount = 14;
extern const char* const kTerrainNames[kTerrainCount];
}  // namespace satankind
