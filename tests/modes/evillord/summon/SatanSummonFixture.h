// The summon tests' fixture: a battle with an engine on a small map, a unit table and balance rows of its own, and scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "compat/win32/Random.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/units/SatanSummon.h"
#include "platform/input/CWin32Input.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SatanSaveRecord.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace satansummontest {

// One evil-lord balance row: a name and eight values.
struct BalanceRow {
  char name[32];
  float values[8];
};
static_assert(sizeof(BalanceRow) == 64);

inline BalanceRow Row(const char* name, std::initializer_list<float> values) {
  BalanceRow row{};
  std::strncpy(row.name, name, sizeof(row.name) - 1);
  int i = 0;
  for (float v : values) row.values[i++] = v;
  return row;
}
// The same value for all eight levels.
inline BalanceRow Flat(const char* name, float value) {
  return Row(name, {value, value, value, value, value, value, value, value});
}

// Unit ids of the fixture's table.
inline constexpr int32_t kCommanderId = 0;
inline constexpr int32_t kSpeedBase = 10;  // forms 10..14 follow in the table
inline constexpr int32_t kPowerBase = 20;
inline constexpr int32_t kShootBase = 30;
inline constexpr int32_t kGuardianId = 40;
inline constexpr int32_t kWaterTerrain = 9;  // collision value 9, "WATER" in the terrain list

// The level table: levels differ so that a wrong level index shows.
inline std::vector<BalanceRow> LevelRows() {
  return {
      Row("Move", {3, 4, 5, 6, 7, 8, 9, 10}),
      Row("MoveRange", {100, 120, 140, 160, 180, 200, 220, 240}),
      Flat("SummonCost", 2),
      Row("StartPower", {50, 50, 50, 50, 50, 50, 50, 100}),
      Row("GuardianCount", {2, 2, 3, 3, 4, 4, 12, 12}),
      Row("Stock", {4, 4, 4, 4, 5, 5, 5, 6}),
  };
}

inline std::vector<BalanceRow> DefaultBalance() {
  std::vector<BalanceRow> rows = {
      Flat("SummonSpeed", kSpeedBase), Flat("SummonPower", kPowerBase), Flat("SummonShoot", kShootBase),
      Flat("ResourceMax", 100),        Flat("ResourceCharge", 50),      Row("LostLife", {5, 60}),
      Row("CMD_Assault", {3, 1.5f, 12}), Flat("GoddessLen", 80),
  };
  for (const BalanceRow& row : LevelRows()) rows.push_back(row);
  return rows;
}

inline hgtools::UnitSpec Unit(int32_t id, const char* terrains = "") {
  return {.id = id, .terrainNames = terrains, .maxHp = 10, .box = {8, 8, 32}};
}

// Commander, the three kinds with four stronger forms after each, a guardian and the Big-4 units.
inline std::vector<hgtools::UnitSpec> DefaultUnits() {
  std::vector<hgtools::UnitSpec> units;
  hgtools::UnitSpec commander = Unit(kCommanderId);
  commander.kind = 1;  // MAO
  units.push_back(commander);
  for (int32_t base : {kSpeedBase, kPowerBase, kShootBase}) {
    for (int32_t form = 0; form <= 4; ++form) units.push_back(Unit(base + form, "WATER"));
  }
  units.push_back(Unit(kGuardianId));
  for (int32_t id : satansummon::kBig4Units) {
    hgtools::UnitSpec unit = Unit(id);
    unit.named = {{evillordunit::kSpeed, 3.0}};
    units.push_back(unit);
  }
  return units;
}

class SatanSummonFixture : public servicestest::GlobalFixture {
 protected:
  SatanSummonFixture() {
    AddDrawing();
    global_->eventFlags = new FlagSet();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
    compat::srand(7);
    UseMap(hgtools::TileMapWriter(16, 16));
  }
  ~SatanSummonFixture() override {
    battle_.reset();
    FreeCscvDictionary();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }

  // The balance rows and units as the global dictionary's tables, loaded.
  void UseData(const std::vector<BalanceRow>& rows, const std::vector<hgtools::UnitSpec>& units) {
    hgtools::TableWriter balance(sizeof(BalanceRow));
    for (const BalanceRow& row : rows) balance.AddRecord(row);
    hgtools::UnitTableWriter table;
    for (const hgtools::UnitSpec& unit : units) table.Add(unit);
    GlobalCscv().Assign(
        hgtools::ContainerWriter().Add("SatanBallance", "", balance.Bytes()).Add("Units", "", table.Bytes()).Bytes());
    if (global_->satanBalance == nullptr) global_->satanBalance = new CCscvTable();
    global_->satanBalance->Release();
    ASSERT_TRUE(global_->satanBalance->LoadChecked("SatanBallance.dat", 64, "SATAN_BALLANCE"));
    units_ = std::make_unique<CUnitTblReader>();
    units_->SetNameTables(EvilLordUnitNames());
    ASSERT_TRUE(units_->Load("Units.dat"));
    battle_->unitTable = units_.get();
    battle_->guardianUnitId = kGuardianId;
  }
  void UseDefaultData() { UseData(DefaultBalance(), DefaultUnits()); }

  // A fresh battle with an engine on the map (32-pixel tiles).
  void UseMap(const hgtools::TileMapWriter& writer) {
    battle_ = std::make_unique<CSatanBattle>();
    folder_.Write("res/summon.smp", writer.Bytes());
    battle_->maps[0] = std::make_unique<CMapChip>();
    battle_->maps[0]->Init(CMapChip::kStyleBattle);
    ASSERT_TRUE(battle_->maps[0]->Load("res/summon.smp", 32, 32, CMapChip::kEvilLord, 22, 23));
    battle_->engine = std::make_unique<CToviActionEngine>();
    ASSERT_TRUE(battle_->engine->Setup(CToviActionEngine::kEvilLordOwner, battle_->maps[0].get()));
    battle_->unitTable = units_.get();
    battle_->guardianUnitId = kGuardianId;
  }

  // The commander at (x, y), then the summon set-up at the given level.
  ActionActor* StartAt(float x, float y, int32_t level = 0) {
    ActionActor* commander = battle_->engine->Spawn(units_->FindUnit(kCommanderId), x, y, 0.0f, 1);
    EXPECT_NE(commander, nullptr);
    battle_->summon.commander = commander;
    progress_.level = level;
    battle_->summon.progress = &progress_;
    SatanBattle_InitSummon(*battle_);
    return commander;
  }

  // One frame of input: the given keyboard keys down, all others up.
  static void Keys(std::initializer_list<int> down = {}) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    for (int key : down) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
  }
  // One summon step with those keys freshly pressed (released in a frame before).
  bool Step(std::initializer_list<int> down = {}) {
    Keys();
    Keys(down);
    return SatanBattle_UpdateSummon(*battle_);
  }

  // The active actors of a unit id.
  std::vector<ActionActor*> ActorsOf(int32_t id) {
    std::vector<ActionActor*> found;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      ActionActor& a = battle_->engine->Actor(i);
      if (a.active != 0 && a.unit != nullptr && a.unit->id == id) found.push_back(&a);
    }
    return found;
  }
  int ActiveActors() {
    int n = 0;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) n += battle_->engine->Actor(i).active != 0 ? 1 : 0;
    return n;
  }

  // The default key table's keyboard keys of the logical keys the summoning reads.
  static constexpr int kUpKey = testkeys::kUpKey;
  static constexpr int kDownKey = testkeys::kDownKey;
  static constexpr int kLeftKey = testkeys::kLeftKey;
  static constexpr int kRightKey = testkeys::kRightKey;
  static constexpr int kSummon0Key = 'Z';  // logical key 7
  static constexpr int kSummon1Key = testkeys::kCancelKey;
  static constexpr int kSummon2Key = 'S';  // logical key 4
  static constexpr int kAssaultKey = testkeys::kDecideKey;
  static constexpr int kBig4Key = 'D';  // logical key 9

  hgtools::ScratchGameFolder folder_;
  std::unique_ptr<CUnitTblReader> units_;
  std::unique_ptr<CSatanBattle> battle_;
  SatanSaveRecord progress_;
};

}  // namespace satansummontest
