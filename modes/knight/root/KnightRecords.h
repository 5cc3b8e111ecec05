// The knight mode's table rows (stages, trigger rows, tools) and unit kinds, shared by its root and sub-scenes.
#pragma once

#include <cstddef>
#include <cstdint>

// One stage of "KnightMapsetting.dat".
struct KNIGHT_MAPSETTING {
  static constexpr uint32_t kRecordSize = 668;
  static constexpr const char* kStructTag = "KNIGHT_MAPSETTING";
  static constexpr int kRankTimes = 4;
  static constexpr int kRankTimeSize = 32;

  int32_t stage;           //   0: 0..29, the stage record; the stage dictionary is this + 1
  char name[132];          //   4
  char description[136];   // 136: lines separated by "\n"
  int32_t marker[4];       // 272: source rectangle of the stage's marker picture (x, y, width, height)
  char mapFile[128];       // 288: under "res/mapdata/kisiMap/"
  char rttFile[32];        // 416: empty: none
  char firstUtt[32];       // 448: empty: none
  char clearedUtt[32];     // 480: used once the stage is cleared; empty: the first one
  // 512: the rank times the result reads, whole seconds as text, rank 1 first.
  char rankTimes[kRankTimes][kRankTimeSize];
  uint8_t reserved640[28];  // 640
};
static_assert(sizeof(KNIGHT_MAPSETTING) == KNIGHT_MAPSETTING::kRecordSize);
static_assert(offsetof(KNIGHT_MAPSETTING, description) == 136);
static_assert(offsetof(KNIGHT_MAPSETTING, marker) == 272);
static_assert(offsetof(KNIGHT_MAPSETTING, mapFile) == 288);
static_assert(offsetof(KNIGHT_MAPSETTING, rttFile) == 416);
static_assert(offsetof(KNIGHT_MAPSETTING, firstUtt) == 448);
static_assert(offsetof(KNIGHT_MAPSETTING, clearedUtt) == 480);
static_assert(offsetof(KNIGHT_MAPSETTING, rankTimes) == 512);

// One row of "KnightEvent.dat": what a trigger id does.
struct KNIGHT_EVENTLIST {
  static constexpr uint32_t kRecordSize = 152;
  static constexpr const char* kStructTag = "KNIGHT_EVENTLIST";
  enum Type : int32_t { kEffect = 1, kFlag = 2, kSpawn = 10, kReserve = 16 };

  int32_t id;     //   0
  int32_t type;   //   4: Type; others do nothing
  float value[4];  //   8
  char text1[96];  //  24
  char text2[32];  // 120
};
static_assert(sizeof(KNIGHT_EVENTLIST) == KNIGHT_EVENTLIST::kRecordSize);
static_assert(offsetof(KNIGHT_EVENTLIST, text1) == 24);
static_assert(offsetof(KNIGHT_EVENTLIST, text2) == 120);

// One row of "knightToolTbl.dat": a tool the knight can hold.
struct tagKnightToolBox {
  static constexpr uint32_t kRecordSize = 112;
  static constexpr const char* kStructTag = "tagKnightToolBox";
  // Tool ids (types) of the two sage rows.
  static constexpr int32_t kSageLed = 1;
  static constexpr int32_t kSageCarried = 2;
  enum UseKind : int32_t {
    kSet = 0,
    kThrowOne = 1,
    kLightSwing = 3,
    kHeavySwing = 4,
    kThrust = 5,
    kLetGo = 7,
    kCarriedSage = 8,
    kDropUnit = 9,
  };

  int32_t id;           //   0: the tool id ("MAKABLE_TOOL_%02d"); 1 the sage led, 2 the sage carried
  char name[64];        //   4: the tool's unit name
  float speedFactor;    //  68
  int32_t carriedKind;  //  72: 0 an item, 1 the sage
  int32_t unused76;     //  76
  int32_t carryLook;    //  80: 1 keeps the plain motion names
  int32_t unused84;     //  84
  float idleCost;       //  88: stamina per idle frame
  float walkCost;       //  92: stamina per walking frame
  int32_t useKind;      //  96: UseKind; others do nothing
  int32_t unitId;       // 100: the unit set, thrown or dropped
  float useCost;        // 104: stamina per use
  int32_t slashIndex;   // 108: 0..2
};
static_assert(sizeof(tagKnightToolBox) == tagKnightToolBox::kRecordSize);
static_assert(offsetof(tagKnightToolBox, speedFactor) == 68);
static_assert(offsetof(tagKnightToolBox, useKind) == 96);
static_assert(offsetof(tagKnightToolBox, slashIndex) == 108);

// The unit kinds of "KnightUnitTbl.dat" as flag values, and the groups the battle tests.
namespace knightkind {
inline constexpr int32_t kKnight = 0x1;
inline constexpr int32_t kPriest = 0x2;
inline constexpr int32_t kBeast = 0x4;
inline constexpr int32_t kGhost = 0x8;
inline constexpr int32_t kDeath = 0x10;
inline constexpr int32_t kNoise = 0x20;
inline constexpr int32_t kGreard = 0x40;
inline constexpr int32_t kGreardEx = 0x80;
inline constexpr int32_t kBullwood = 0x100;
inline constexpr int32_t kBullwoodEx = 0x200;
inline constexpr int32_t kRosea = 0x400;
inline constexpr int32_t kRoseaEx = 0x800;
inline constexpr int32_t kBuild = 0x1000;
inline constexpr int32_t kTrap = 0x2000;
inline constexpr int32_t kEffect = 0x4000;
inline constexpr int32_t kNest = 0x8000;
inline constexpr int32_t kBell = 0x10000;
inline constexpr int32_t kTool = 0x20000;
inline constexpr int32_t kScarecrow = 0x40000;
inline constexpr int32_t kMeat = 0x80000;
inline constexpr int32_t kSlash = 0x100000;
inline constexpr int32_t kBomb = 0x200000;
inline constexpr int32_t kPiyo2 = 0x400000;
inline constexpr int32_t kMannequin = 0x800000;
// Groups.
inline constexpr int32_t kPlayer = 0x3;
inline constexpr int32_t kBigFoe = 0xFC0;
inline constexpr int32_t kMob = 0x14;
inline constexpr int32_t kEnemies = 0xFDC;
inline constexpr int32_t kGreards = kGreard | kGreardEx;
inline constexpr int32_t kBullwoods = kBullwood | kBullwoodEx;
inline constexpr int32_t kRoseas = kRosea | kRoseaEx;
// The walking enemies that run the enemy state machine.
inline constexpr int32_t kWalkers = 0x40003C;
// Objects with a life time.
inline constexpr int32_t kTimed = 0x304000;
// What the spell blows away.
inline constexpr int32_t kBlownBySpell = 0x400014;
}  // namespace knightkind

// Unit categories the mode's rules test.
namespace knightcategory {
inline constexpr int32_t kDizzyBody = 2;
inline constexpr int32_t kThrown = 7;
inline constexpr int32_t kBell = 8;
inline constexpr int32_t kPart = 10;
}  // namespace knightcategory

// Unit ids the mode's rules name.
namespace knightunitid {
inline constexpr int32_t kKnight = 0;
inline constexpr int32_t kSage = 1;
inline constexpr int32_t kFirstUnplaceable = 255;  // ids from here on name no map or script unit
inline constexpr int32_t kSlashLight = 256;
inline constexpr int32_t kSlashHeavy = 257;
inline constexpr int32_t kSlashLethalFirst = 258;  // 258 to 260 kill the sage whatever her guard
inline constexpr int32_t kSlashLethalLast = 260;
inline constexpr int32_t kBellNoise = 264;
inline constexpr int32_t kLethalEffect = 301;
inline constexpr int32_t kBullwoodTrail = 302;
inline constexpr int32_t kHardHit = 303;
inline constexpr int32_t kDizzyLanding = 305;
inline constexpr int32_t kImpact = 310;
inline constexpr int32_t kScarecrow = 700;
inline constexpr int32_t kFence = 701;
inline constexpr int32_t kMeat = 704;
inline constexpr int32_t kTack = 715;
}  // namespace knightunitid
