// SatanUnitsFixture: an evil-lord battle seated on layer 2 with an engine on a small map, a unit table written for the test and the unit rules plugged in.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/units/SatanActorCallbacks.h"
#include "runtime/data/CscvDictionary.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/ActionEngineSetup.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace satanunitstest {

// Kind indexes of the unit table's keyword list.
inline constexpr int32_t kMaoIndex = 1;
inline constexpr int32_t kPowerIndex = 2;
inline constexpr int32_t kShotIndex = 3;
inline constexpr int32_t kSpeedIndex = 4;
inline constexpr int32_t kEPowerIndex = 5;
inline constexpr int32_t kEShotIndex = 6;
inline constexpr int32_t kESpeedIndex = 7;
inline constexpr int32_t kGuardianIndex = 11;
inline constexpr int32_t kMinisterIndex = 12;
inline constexpr int32_t kBuildIndex = 13;
inline constexpr int32_t kEffectIndex = 15;
inline constexpr int32_t kBig4FireIndex = 19;

// A unit of the test's table: id, kind index, what it hits and the named fields it needs.
inline hgtools::UnitSpec Unit(int32_t id, int32_t kind, std::initializer_list<hgtools::UnitSpec::Named> named = {},
                              std::string_view hitNames = "ALL") {
  hgtools::UnitSpec row;
  row.id = id;
  row.kind = kind;
  row.hitNames = hitNames;
  row.maxHp = 100;
  row.box = {8, 8, 32};
  row.stats = {10, 0, 1.0f, 0, 0, 0};
  // The defaults first: the fields given are written over them.
  row.named = {{evillordunit::kBodyType, 1}, {evillordunit::kTriggerValue, -1}, {evillordunit::kSuccessorUnitId, -1}};
  row.named.insert(row.named.end(), named.begin(), named.end());
  return row;
}

class SatanUnitsFixture : public servicestest::GlobalFixture {
 protected:
  static constexpr int kMapTiles = 32;

  SatanUnitsFixture() {
    AddDrawing();
    AddLayers();
    EffectClearAll();
    battle_ = new CSatanBattle();
    CSeqManager& layer = global_->seqManager->Layer(2);
    layer.scene = battle_;  // the layers delete it with the game state
    layer.currentSceneId = CSatanBattle::kSceneId;
  }
  ~SatanUnitsFixture() override {
    battle_->engine.reset();
    battle_->unitTable = nullptr;
    reader_.reset();
    FreeCscvDictionary();
    EffectClearAll();
  }

  // The battle's map and engine, the table of these units, and the rules plugged in.
  void Build(std::initializer_list<hgtools::UnitSpec> units,
             const hgtools::TileMapWriter& map = hgtools::TileMapWriter(kMapTiles, kMapTiles)) {
    battle_->engine.reset();
    reader_ = actiontest::LoadUnitTable(units, EvilLordUnitNames());
    ASSERT_NE(reader_, nullptr);
    battle_->unitTable = reader_.get();
    actiontest::EngineOnMap set = actiontest::SetUpEngine(folder_, map, CMapChip::kEvilLord, CToviActionEngine::kEvilLordOwner);
    ASSERT_NE(set.engine, nullptr);
    battle_->maps[0] = std::move(set.map);
    battle_->engine = std::move(set.engine);
    CToviActionEngine& engine = *battle_->engine;
    engine.onSpawn = SatanActor_OnSpawn;
    engine.onPostMove = SatanActor_Update;
    engine.onDrawFilter = SatanActor_Draw;
    engine.onPostDraw = SatanActor_PostDraw;
    engine.onHit = SatanActor_OnHit;
    engine.onDeath = SatanActor_OnDeath;
  }

  CToviActionEngine& Engine() { return *battle_->engine; }
  ActionActor& Spawn(int32_t id, float x, float y, int32_t team) {
    ActionActor* actor = Engine().Spawn(reader_->FindUnit(id), x, y, 0.0f, team);
    EXPECT_NE(actor, nullptr) << "unit " << id;
    return *actor;
  }
  // The commander (unit 0 must be a MAO) at (x, y) with its range.
  ActionActor& SeatCommander(float x, float y, int32_t range = 100) {
    ActionActor& commander = Spawn(0, x, y, 1);
    battle_->summon.commander = &commander;
    battle_->summon.levelStats[1] = range;
    return commander;
  }
  // The root on layer 1, as the battle runs under it.
  void SeatRoot() {
    CSeqManager& layer = global_->seqManager->Layer(1);
    layer.scene = new CSatanZemra();
    layer.currentSceneId = CSatanZemra::kSceneId;
  }
  void Hit(ActionActor& actor, ActionActor& other) { SatanActor_OnHit(&Engine(), &actor, &other, -1); }
  // The effects of a type now running.
  static int Effects(int type) { return actiontest::RunningEffects(type); }
  static float Moved(const ActionActor& actor, float fromX, float fromY) {
    return GetDistance({fromX, fromY}, {actor.positionNode->x, actor.positionNode->y});
  }

  hgtools::ScratchGameFolder folder_;
  CSatanBattle* battle_ = nullptr;
  std::unique_ptr<CUnitTblReader> reader_;
};

}  // namespace satanunitstest
