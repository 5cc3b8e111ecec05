// The princess sample unit table (the princess, the battle's pieces, an enemy of every behaviour kind and the stage features' monsters) and the balance rows every battle object reads.
#include <array>
#include <cstdio>

#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "modes/princess/features/PrincessFeatureLinks.h"
#include "world/unit/UnitFields.h"

namespace hgtools {
namespace {

// The common effect sheet (slot 70) glows for the smoke, sparks and the
// other passing pieces; the enemies, monsters, coins and chests have figures
// of the mode's own. 32-pixel cells on both.
constexpr int32_t kPrincessUnitSheet = 70;
constexpr int32_t kPrincessUnitCell = 32;
// Units put into play by the map's hooks: category 1 effects, 6 enemies.
constexpr int32_t kPrincessEffectCategory = 1;
constexpr int32_t kPrincessEnemyCategory = 6;
// The feature drives its own monsters; a kind past the last behaviour makes
// one left without its feature stand still rather than wander.
constexpr int32_t kPrincessInertKind = 8;

struct PrincessUnitLook {
  int32_t u, v;
  std::array<int32_t, 3> box;
};

void AddPrincessUnit(UnitTableWriter& table, int32_t id, const char* name, int32_t kind, const PrincessUnitLook& look,
                     void (*more)(UnitSpec&)) {
  UnitSpec unit{.id = id,
                .name = name,
                .kind = kind,
                .terrainNames = "WALL",
                .texture = kPrincessUnitSheet,
                .sheetU = look.u,
                .sheetV = look.v,
                .cellSize = kPrincessUnitCell,
                .frameCount = 4,
                .box = look.box};
  if (more != nullptr) more(unit);
  table.Add(unit);
}

void PrincessOnUnitSheet(UnitSpec& unit) { unit.texture = kSamplePrincessUnitSlot; }

// An enemy: its behaviour kind, hit points, speed, notice range and gold;
// every one plays the defeat sound when beaten.
struct PrincessEnemyRow {
  int32_t id;
  const char* name;
  int32_t aiKind;
  PrincessUnitLook look;
  int32_t hitPoints;
  float speed;
  int32_t noticeRange;
  int32_t gold;
  const char* script;  // the movement script of the scripted kinds
};

// One of each behaviour kind 0 to 7, in kind order.
constexpr PrincessEnemyRow kPrincessEnemies[] = {
    {kSamplePrincessFirstEnemy + 0, "Turret", 0, {0, 224, {10, 8, 24}}, 6, 0.0f, 0, 5, ""},
    {kSamplePrincessFirstEnemy + 1, "Wolf", 1, {32, 224, {8, 6, 20}}, 2, 1.5f, 100, 3, ""},
    {kSamplePrincessFirstEnemy + 2, "Stone", 2, {64, 224, {4, 4, 8}}, 1, 3.0f, 0, 0, ""},
    {kSamplePrincessFirstEnemy + 3, "Golem", 3, {kSamplePrincessBrittleCell[0], kSamplePrincessBrittleCell[1], {12, 10, 32}},
     12, 0.8f, 140, 8, ""},
    {kSamplePrincessFirstEnemy + 4, "Bat", 4, {128, 224, {6, 6, 16}}, 2, 2.0f, 200, 2, ""},
    {kSamplePrincessFirstEnemy + 5, "Lurker", 5, {160, 224, {8, 6, 20}}, 5, 2.5f, 120, 4, ""},
    {kSamplePrincessFirstEnemy + 6, "Wisp", 6, {192, 224, {6, 6, 16}}, 3, 0.0f, 180, 3, "Q1F40L9000F40L9000"},
    {kSamplePrincessFirstEnemy + 7, "Raft", 7, {224, 224, {12, 8, 12}}, 8, 0.0f, 200, 6, "Q0.5F60R18000F60"},
};
static_assert(std::size(kPrincessEnemies) == kSamplePrincessEnemyKinds);

// The stage features' monsters: the slimes' and frogs' bosses, the jointed
// monster's head, shoulders, links and flames, the dragons and their breath.
struct PrincessFeatureRow {
  int32_t id;
  const char* name;
  PrincessUnitLook look;
  int32_t hitPoints;
  int32_t aiKind;
  float speed;
};
constexpr PrincessFeatureRow kPrincessFeatureUnits[] = {
    {300, "GiantSlime", {0, 160, {20, 16, 32}}, 60, kPrincessInertKind, 1.0f},
    {301, "Slimelet", {0, 160, {10, 8, 16}}, 8, kPrincessInertKind, 1.0f},
    {310, "GiantSlimeII", {0, 160, {24, 20, 40}}, 90, kPrincessInertKind, 1.2f},
    {320, "GiantFrog", {32, 160, {20, 16, 32}}, 70, kPrincessInertKind, 1.0f},
    {321, "GiantFrogII", {32, 160, {24, 20, 40}}, 100, kPrincessInertKind, 1.2f},
    {330, "BlazeHead", {64, 160, {16, 14, 32}}, 80, kPrincessInertKind, 1.0f},
    {331, "BlazeShoulder", {96, 160, {10, 10, 20}}, 30, kPrincessInertKind, 1.0f},
    {332, "BlazeLink", {128, 160, {8, 8, 16}}, 20, kPrincessInertKind, 1.0f},
    {334, "BlazeFlame", {160, 160, {6, 6, 24}}, 1, kPrincessInertKind, 0.0f},
    {340, "Dragon", {192, 160, {28, 20, 48}}, 120, kPrincessInertKind, 1.5f},
    {341, "DragonII", {192, 160, {32, 24, 56}}, 160, kPrincessInertKind, 1.8f},
    {342, "DragonLast", {224, 160, {32, 24, 56}}, 200, kPrincessInertKind, 1.0f},
    {347, "BreathFan", {160, 128, {6, 6, 12}}, 1, 2, 3.0f},
    {348, "BreathSweep", {192, 128, {6, 6, 12}}, 1, 2, 3.5f},
    {349, "BreathLow", {224, 128, {6, 6, 12}}, 1, 2, 2.5f},
};

// What every enemy and monster row shares: its enemy category, its sheet
// cell, its hit points and reward, and the defeat sound.
UnitSpec PrincessMonsterSpec(int32_t id, const char* name, const PrincessUnitLook& look, int32_t hitPoints,
                             int32_t aiKind, float speed) {
  namespace f = princessunit;
  UnitSpec unit{.id = id,
                .name = name,
                .category = kPrincessEnemyCategory,
                .kind = 0,  // an enemy's kind word is its shot's unit id
                .hitNames = kSamplePrincessDefeatSound,
                .terrainNames = "",
                .maxHp = hitPoints,
                .texture = kSamplePrincessUnitSlot,
                .sheetU = look.u,
                .sheetV = look.v,
                .cellSize = kPrincessUnitCell,
                .shadow = 1,
                .frameCount = 4,
                .box = look.box};
  unit.named = {{f::kAiKind, static_cast<double>(aiKind)},
                {f::kHitPoints, static_cast<double>(hitPoints)},
                {f::kSpeed, speed},
                {f::kReward, static_cast<double>(hitPoints * 10)}};
  return unit;
}

void AddPrincessEnemy(UnitTableWriter& table, const PrincessEnemyRow& e) {
  namespace f = princessunit;
  UnitSpec unit = PrincessMonsterSpec(e.id, e.name, e.look, e.hitPoints, e.aiKind, e.speed);
  unit.terrainNames = "WALL|WATER";
  unit.secondNames = e.script;
  unit.named.push_back({f::kNoticeRange, static_cast<double>(e.noticeRange)});
  unit.named.push_back({f::kGoldDropped, static_cast<double>(e.gold)});
  unit.named.push_back({f::kKnightAllowance, 1});
  // The turret shoots stones; the chasers walk and stand; the projectile lives two seconds.
  if (e.aiKind == 0) {
    unit.named.push_back({f::kAttackKind, 1});
    unit.named.push_back({f::kShotUnitId, static_cast<double>(kSamplePrincessFirstEnemy + 2)});
    unit.named.push_back({f::kReloadMinimum, 60});
    unit.named.push_back({f::kReloadMaximum, 120});
    unit.named.push_back({f::kBurstSize, 1});
  }
  if (e.aiKind == 2) {
    unit.named.push_back({f::kVisibleMinimum, 120});
    unit.named.push_back({f::kVisibleMaximum, 120});
  }
  if (e.aiKind == 1 || e.aiKind == 5) {
    unit.named.push_back({f::kMoveTime, 40});
    unit.named.push_back({f::kStandTime, 20});
  }
  table.Add(unit);
}

// What the features read of their monsters: the slimes' splits (the second
// slime into two of the first, the first into three small ones), the frogs'
// waits and leaps, the jointed monster's link lengths and the final dragon's
// timing.
struct PrincessFeatureValue {
  int32_t id;
  UnitField field;
  double value;
};
const PrincessFeatureValue kPrincessFeatureValues[] = {
    {300, princessfeatureunit::kSplitUnitId, 301},   {300, princessfeatureunit::kSplitCount, 3},
    {310, princessfeatureunit::kSplitUnitId, 300},   {310, princessfeatureunit::kSplitCount, 2},
    {320, princessfeatureunit::kMinimumWait, 40},    {320, princessfeatureunit::kMaximumWait, 120},
    {320, princessfeatureunit::kLeapLength, 30},     {320, princessfeatureunit::kLeapStrength, 12},
    {321, princessfeatureunit::kMinimumWait, 30},    {321, princessfeatureunit::kMaximumWait, 90},
    {321, princessfeatureunit::kLeapLength, 24},     {321, princessfeatureunit::kLeapStrength, 14},
    {331, princessfeatureunit::kLinkLength, 28},     {332, princessfeatureunit::kLinkLength, 18},
    {334, princessfeatureunit::kLinkLength, 14},     {342, princessfeatureunit::kParameters[0], 60},
    {342, princessfeatureunit::kParameters[1], 45},  {342, princessfeatureunit::kParameters[2], 9000},
    {342, princessfeatureunit::kParameters[3], 90},  {342, princessfeatureunit::kParameters[4], 18000},
};

void AddPrincessFeatureUnit(UnitTableWriter& table, const PrincessFeatureRow& m) {
  UnitSpec unit = PrincessMonsterSpec(m.id, m.name, m.look, m.hitPoints, m.aiKind, m.speed);
  for (const PrincessFeatureValue& v : kPrincessFeatureValues) {
    if (v.id == m.id) unit.named.push_back({v.field, v.value});
  }
  table.Add(unit);
}

// Balance rows as the objects' own defaults have them, so the sample plays
// as the code was tuned; a row per name the objects look up.
struct PrincessBalanceValues {
  const char* name;
  std::array<float, 8> values;
};
constexpr PrincessBalanceValues kPrincessBalanceRows[] = {
    {"Init", {kSamplePrincessStartGold}},
    // The start's supply, the knights hired at once and each relief's batch;
    // then the result's price of a knight, the most and fewest in supply and
    // the most bought after one stage.
    {"KnightSupply", {kSamplePrincessKnightSupply, 50.0f, 30.0f, 0.0f, kSamplePrincessKnightPrice, 120.0f, 40.0f, 4.0f}},
    {"Knight", {2.5f, 0.0f, 0.0f, 2.7f, 10.0f, 15.0f, 5.5f, 1.3f}},
    {"KnightInert", {0.0f, 0.3f, 0.55f, 0.75f, 0.85f, 0.9f}},
    {"KnightSlow", {0.8f, 0.85f, 0.9f, 0.95f}},
    {"Charisma", {30.0f, 50.0f, 90.5f, 0.8f, 1000.5f, 22.5f, 20.0f, 1.2f}},
    {"Yell", {60.0f, 65.0f, 0.015f, 0.6f, 0.0f, 10.0f, 500.0f}},
    {"MyChara", {2.8f, 4.4f, 1.0f, 1.5f, 0.7f, 0.1f, 450.0f, 400.0f}},
    {"MyChara2", {33.3f}},
    {"Goddess", {0.0f, 1000.0f, 10.0f}},
    {"Arrow", {45.0f, 15.0f, 90.0f, 60.0f}},
    {"Scroll", {15.5f, 10.5f, 1.0f, 0.05f, 0.015f, 0.05f, 1.0f, 64.0f}},
    {"DepartureDemo", {30.0f, 30.0f, 150.0f}},
    {"ReturneeDemo", {150.0f}},
    {"TimeUpDemo", {50.0f, 100.0f}},
    {"EfxCycle", {7.5f}},
    {"Enemy", {0.0f, 12.5f, 0.8f, 0.3f, 100.0f, 30.0f, 10.0f}},
    {"InGameUI0", {160.0f, 8.0f, 48.0f, 208.0f, 5.0f, 20.0f, 400.0f, 40.0f}},
    {"InGameUI1", {300.0f, 20.0f, 20.0f, 260.0f}},
    {"InGameUI2", {0.0f, 0.0f, 0.0f, 0.0f, 100.0f}},
    {"Gate", {0.05f, 0.05f}},
    {"Absorber", {100.0f, 200.0f, 3.5f}},
    {"EventScroll", {0.0f, 0.2f, 1.0f}},
};

void AddPrincessBalanceRow(TableWriter& table, const char* name, const std::array<float, 8>& v) {
  AddSampleModeBalanceRow(table, name, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
}

}  // namespace

std::vector<uint8_t> SamplePrincessUnits() {
  UnitTableWriter table;
  // The princess table has no flag table: kinds are the rows' own numbers.
  // Her box is lifted as high as a coin's, so the coins pulled to her are taken.
  AddPrincessUnit(table, 0, "Princess", 0, {0, 0, {10, 8, 12}}, [](UnitSpec& u) {
    u.terrainNames = "WALL|WATER|SWAMP";
    u.maxHp = 50;
    u.shadow = 1;
  });
  AddPrincessUnit(table, 1, "Arrow", 1, {384, 128, {4, 4, 8}}, [](UnitSpec& u) { u.animMode = 1; });
  AddPrincessUnit(table, 10, "Goblin", 2, {256, 0, {8, 6, 24}}, [](UnitSpec& u) {
    u.texture = kSamplePrincessUnitSlot;
    u.terrainNames = "WALL|WATER";
    u.maxHp = 20;
    u.shadow = 1;
  });
  AddPrincessUnit(table, 20, "Gate", 3, {128, 128, {32, 8, 64}}, [](UnitSpec& u) {
    u.maxHp = 200;
    u.animMode = 2;
    u.noDirection = 1;
  });
  for (const PrincessEnemyRow& enemy : kPrincessEnemies) AddPrincessEnemy(table, enemy);
  // The battle's own pieces: markers, falling things, coins, smoke, remains and pick-ups.
  AddPrincessUnit(table, 263, "MeteorMark", 4, {0, 192, {16, 16, 4}}, nullptr);
  AddPrincessUnit(table, 264, "Meteor", 4, {32, 192, {12, 12, 24}}, nullptr);
  AddPrincessUnit(table, 265, "Coin", 5, {64, 192, {6, 6, 12}}, &PrincessOnUnitSheet);
  AddPrincessUnit(table, 266, "Spark", 5, {96, 192, {4, 4, 8}}, nullptr);
  AddPrincessUnit(table, 267, "Smoke", 5, {128, 192, {8, 8, 16}}, nullptr);
  AddPrincessUnit(table, 276, "Remains", 5, {160, 192, {8, 8, 8}}, nullptr);
  AddPrincessUnit(table, 284, "Chest", 6, {192, 192, {10, 8, 16}}, &PrincessOnUnitSheet);
  AddPrincessUnit(table, 285, "ChestOpen", 6, {224, 192, {10, 8, 16}}, &PrincessOnUnitSheet);
  for (const PrincessFeatureRow& monster : kPrincessFeatureUnits) AddPrincessFeatureUnit(table, monster);
  // The brittle enemy's shard, numbered by its sheet cell the way its shattering finds it.
  AddPrincessUnit(table, SamplePrincessShardUnit(), "GolemShard", 5,
                  {kSamplePrincessBrittleCell[0] + kPrincessUnitCell, kSamplePrincessBrittleCell[1], {8, 8, 8}},
                  [](UnitSpec& u) {
                    u.category = kPrincessEffectCategory;
                    u.texture = kSamplePrincessUnitSlot;
                  });
  return table.Bytes();
}

int32_t SamplePrincessShardUnit() {
  constexpr int32_t kFirstShard = 500;
  return kSamplePrincessBrittleCell[0] / (2 * kPrincessUnitCell) + 4 * (kSamplePrincessBrittleCell[1] / kPrincessUnitCell) +
         kFirstShard;
}

std::vector<uint8_t> SamplePrincessBalance() {
  TableWriter table(sizeof(SampleModeBalanceRow));
  for (const PrincessBalanceValues& row : kPrincessBalanceRows) AddPrincessBalanceRow(table, row.name, row.values);
  // The arrows' and shoes' rows by upgrade level 0 to 5, then the hard
  // mode's ten on: each arrow level hits one harder, the shoes keep one stride.
  for (int hard : {0, 10}) {
    for (int level = 0; level < kSamplePrincessUpgradeLevels; ++level) {
      char name[16];
      std::snprintf(name, sizeof name, "Arrow%02d", hard + level);
      const float damage = static_cast<float>(1 + level);
      AddPrincessBalanceRow(table, name, {0.0f, 6.0f, 17.5f, 0.0f, damage, 1.0f, 1.5f, 10.5f});
      std::snprintf(name, sizeof name, "Shoes%02d", hard + level);
      AddPrincessBalanceRow(table, name, {1.0f, 0.7f, 0.5f, 0.0f, 0.5f, 0.5f});
    }
  }
  return table.Bytes();
}

}  // namespace hgtools
