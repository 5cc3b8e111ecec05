// Fuzzes the princess spawn hooks over unit rows of any content: every category's hook run at any point into the effect, treasure and group sets and an enemy stand-in that walks each enemy by its unit's script.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "modes/princess/units/PrincessSpawnHooks.h"
#include "runtime/Global.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/PrincessFuzzRows.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// Input: a row count (one byte, at most 8 rows are used), that many raw
// 640-byte unit rows, then spawns of 9 bytes each: the record (one byte, by
// table position), x and y (two floats); a record byte of 0xFF steps the sets.
constexpr size_t kMaxRows = 8;
constexpr size_t kSpawnBytes = 9;
constexpr uint8_t kStepSets = 0xFF;
constexpr int kEnemyFrames = 3;

CPrincessZemra* g_root = nullptr;

// Stands in for the enemy set: each enemy made walks a few frames by its
// unit's script, as the enemy set's scripted movement would.
class FuzzEnemies : public PrincessEnemySpawnPort {
 public:
  bool SpawnEnemy(const UnitRecord& unit, const Vec2& at) override {
    CPrincessAML* script = PrincessUnitScript(unit);
    if (script == nullptr) return true;
    PrincessAmlState state;
    state.speed = unit.actorParams.stat3;
    Vec2 position = at;
    for (int f = 0; f < kEnemyFrames; ++f) {
      Vec2 delta;
      if (script->Step(state, delta)) {
        position.x += delta.x;
        position.y += delta.y;
      }
      if (state.cursor >= static_cast<int32_t>(script->Ops().size())) __builtin_trap();
    }
    return true;
  }
  Vec2 HeadingOfAngle(int32_t hundredths) const override {
    return {hundredths >= 0 ? 1.0f : -1.0f, 0.0f};
  }
};

class FuzzWorld : public PrincessEffectWorld {
 public:
  bool InScriptedSequence() const override { return false; }
  bool PlayerHeld() const override { return false; }
  bool HasPlayer() const override { return true; }
  Vec2 PlayerPosition() const override { return {240.0f, 135.0f}; }
  int32_t PowerLevel(int) const override { return 0; }
  void SetPowerLevel(int, int32_t) override {}
  void DamageEnemiesAround(const Vec2&, int32_t, float) override {}
  void StrikeKnightsAround(const Vec2&, float) override {}
};

void AddSpawn(std::vector<uint8_t>& spawns, uint8_t record, float x, float y) {
  spawns.push_back(record);
  uint8_t point[8];
  std::memcpy(point, &x, 4);
  std::memcpy(point + 4, &y, 4);
  spawns.insert(spawns.end(), point, point + 8);
}

fuzzseeds::Seeds MakeSeeds() {
  const std::vector<hgtools::UnitSpec> units = {
      {.id = princesstreasureunit::kCoinUnitId, .name = "coin", .category = 7},
      {.id = 20, .name = "spark", .category = 3, .texture = 2},
      {.id = 30, .name = "chest", .category = 5},
      {.id = 40, .name = "bat", .category = 6, .secondNames = "F4L9000Q1B2", .stats = {0, 0, 1.5f, 0, 0, 0}},
      {.id = 62, .name = "ring", .category = 8, .stats = {0, 12, 3.0f, 10, 4500, 0}},
      {.id = 70, .name = "blast", .category = 9, .stats = {12, 0, 0.0f, 0, 0, 0}, .box = {40, 8, 2}},
      {.id = 80, .name = "troop", .category = 12},
      {.id = 90, .name = "knight", .category = 0},
  };
  std::vector<uint8_t> spawns;
  for (uint8_t r = 0; r < units.size(); ++r) AddSpawn(spawns, r, 100.0f + r, 50.0f);
  spawns.push_back(kStepSets);
  std::vector<uint8_t> flood;
  for (int i = 0; i < 40; ++i) AddSpawn(flood, 4, 10.0f, 10.0f);
  using fuzzseeds::PrincessRowsInput;
  return {{"every_category", PrincessRowsInput(units, spawns)}, {"ring_flood", PrincessRowsInput(units, flood)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = princesstest::SeatPrincessRoot();
  new princesstest::FakeMapView();
  InstallPrincessUnitExtras();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> rest;
  if (!fuzzseeds::LoadPrincessFuzzRows(*g_root, data, size, kMaxRows, &rest)) return 0;
  EffectClearAll();
  {
    FuzzWorld world;
    FuzzEnemies enemies;
    SetPrincessEnemySpawnPort(&enemies);
    CPrincessEffectSet effects;
    effects.SetWorld(&world);
    CPrincessTreasureSet treasures;
    CPrincessGroupSet groups;
    const auto hooks = PrincessSpawnHooks();
    const CUnitTblReader& units = *g_root->unitTable;
    while (rest.size() >= 1) {
      const uint8_t record = rest[0];
      float x = 0.0f;
      float y = 0.0f;
      if (rest.size() >= kSpawnBytes) {
        std::memcpy(&x, rest.data() + 1, 4);
        std::memcpy(&y, rest.data() + 5, 4);
      }
      rest = rest.subspan(std::min(kSpawnBytes, rest.size()));
      if (record == kStepSets) {
        effects.Update();
        treasures.Update();
        groups.Update();
        continue;
      }
      const UnitRecord* unit = units.GetRecord(record % kMaxRows);
      if (unit == nullptr || unit->category < 0 || static_cast<size_t>(unit->category) >= hooks.size()) continue;
      if (PrincessCategoryHandler hook = hooks[static_cast<size_t>(unit->category)]) {
        if (hook(nullptr, *unit, x, y)) __builtin_trap();  // every hook makes its own object
      }
      if (effects.ActiveCount() + effects.FreeCount() != CPrincessEffectSet::kRecords) __builtin_trap();
      if (treasures.Active().count + treasures.FreeCount() != CPrincessTreasureSet::kTreasures) __builtin_trap();
      if (groups.Active().count + groups.FreeCount() != CPrincessGroupSet::kGroups) __builtin_trap();
    }
    ClearPrincessEnemySpawnPort(&enemies);
  }
  if (GetPrincessEnemySpawnPort() != nullptr) __builtin_trap();
  g_root->unitTable.reset();
  return 0;
}
