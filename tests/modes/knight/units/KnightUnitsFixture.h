// KnightUnitsFixture: a knight battle object with an engine on a small map, a unit table written for the test, a knight and a sage, and the object rules plugged into the engine.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/KnightSaveRecord.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/ActionEngineSetup.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace knightunitstest {

// Kind indexes of the knight's unit-table keyword list.
inline constexpr int32_t kKnightIndex = 1;
inline constexpr int32_t kPriestIndex = 2;
inline constexpr int32_t kBeastIndex = 3;
inline constexpr int32_t kGhostIndex = 4;
inline constexpr int32_t kNoiseIndex = 6;
inline constexpr int32_t kGreardIndex = 7;
inline constexpr int32_t kBuildIndex = 13;
inline constexpr int32_t kTrapIndex = 14;
inline constexpr int32_t kEffectIndex = 15;
inline constexpr int32_t kNestIndex = 16;
inline constexpr int32_t kBellIndex = 17;
inline constexpr int32_t kToolIndex = 18;
inline constexpr int32_t kScarecrowIndex = 19;
inline constexpr int32_t kSlashIndex = 21;
inline constexpr int32_t kBombIndex = 22;
inline constexpr int32_t kPiyo2Index = 23;

// Terrain 1 ("WALL") is the collision tile walkers stop at in these maps.
inline constexpr uint8_t kWallTile = 1;

// A unit of the test's table: id, kind index, what it hits and the named fields it needs.
inline hgtools::UnitSpec Unit(int32_t id, int32_t kind, std::initializer_list<hgtools::UnitSpec::Named> named = {},
                              std::string_view hitNames = "") {
  hgtools::UnitSpec row;
  row.id = id;
  row.kind = kind;
  row.hitNames = hitNames;
  row.terrainNames = "WALL";
  row.maxHp = 10;
  row.box = {8, 8, 32};
  row.stats = {0, 0, 1.0f, 0, 0, 0};
  // The defaults first: the fields given are written over them.
  row.named = {{knightunit::kBodyType, 1}, {knightunit::kTriggerValue, -1}, {knightunit::kSuccessorUnitId, -1}};
  row.named.insert(row.named.end(), named.begin(), named.end());
  return row;
}

class KnightUnitsFixture : public servicestest::GlobalFixture {
 protected:
  static constexpr int kMapTiles = 16;
  static constexpr int kTile = 32;

  KnightUnitsFixture() {
    AddDrawing();
    AddLayers();
    EffectClearAll();
    battle_ = std::make_unique<CKnightBattle>();
    root_ = std::make_unique<CKnightZemra>();
    root_->progress = &save_;
    battle_->root = root_.get();
    battle_->knight = std::make_unique<KnightCtrl>();
    battle_->sage = std::make_unique<PriestCtrl>();
    Current() = battle_.get();
  }
  ~KnightUnitsFixture() override {
    Current() = nullptr;
    battle_->engine.reset();
    battle_->unitTable = nullptr;
    battle_.reset();
    root_.reset();
    reader_.reset();
    FreeCscvDictionary();
    EffectClearAll();
  }

  // The battle the plugged rules act on.
  static CKnightBattle*& Current() {
    static CKnightBattle* battle = nullptr;
    return battle;
  }

  // The battle's map and engine, the table of these units, and the rules plugged in.
  void Build(std::initializer_list<hgtools::UnitSpec> units,
             const hgtools::TileMapWriter& map = hgtools::TileMapWriter(kMapTiles, kMapTiles)) {
    battle_->engine.reset();
    reader_ = actiontest::LoadUnitTable(units, KnightUnitNames());
    ASSERT_NE(reader_, nullptr);
    battle_->unitTable = reader_.get();
    actiontest::EngineOnMap set = actiontest::SetUpEngine(folder_, map, CMapChip::kKnight, CToviActionEngine::kKnightOwner);
    ASSERT_NE(set.engine, nullptr);
    battle_->maps[0] = std::move(set.map);
    battle_->engine = std::move(set.engine);
    CToviActionEngine& engine = *battle_->engine;
    engine.onSpawn = [](CToviActionEngine* e, ActionActor* a, ActionActor*, int) {
      knightactor::Spawned(Current(), *e, *a);
      return 1;
    };
    engine.onPostMove = [](CToviActionEngine*, ActionActor* a, ActionActor*, int) {
      knightactor::Update(*Current(), *a);
      return 1;
    };
    engine.onDrawFilter = [](CToviActionEngine*, ActionActor* a, ActionActor*, int) {
      return knightactor::Draw(*Current(), *a);
    };
    engine.onHit = [](CToviActionEngine*, ActionActor* a, ActionActor* o, int) {
      knightactor::Hit(*Current(), *a, *o);
      return 1;
    };
    engine.onDeath = [](CToviActionEngine*, ActionActor* a, ActionActor*, int) {
      knightactor::Die(*Current(), *a);
      return 1;
    };
    engine.onLanded = [](CToviActionEngine*, ActionActor* a, ActionActor*, int) {
      knightactor::Land(*Current(), *a);
      return 1;
    };
  }

  CToviActionEngine& Engine() { return *battle_->engine; }
  CKnightBattle& Battle() { return *battle_; }
  ActionActor& Spawn(int32_t id, float x, float y) {
    ActionActor* actor = Engine().Spawn(reader_->FindUnit(id), x, y, 0.0f, 0);
    EXPECT_NE(actor, nullptr) << "unit " << id;
    return *actor;
  }
  // The knight's and the sage's actors, tied to their records.
  ActionActor& SeatKnight(int32_t id, float x, float y) {
    ActionActor& actor = Spawn(id, x, y);
    battle_->knight->actor = &actor;
    return actor;
  }
  ActionActor& SeatSage(int32_t id, float x, float y) {
    ActionActor& actor = Spawn(id, x, y);
    battle_->sage->actor = &actor;
    return actor;
  }
  void Hit(ActionActor& actor, ActionActor& other) { knightactor::Hit(*battle_, actor, other); }
  void Update(ActionActor& actor) { knightactor::Update(*battle_, actor); }

  // Active actors of a unit id; effects of a type now running.
  int Count(int32_t id) {
    int n = 0;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      const ActionActor& actor = Engine().Actor(i);
      n += actor.active != 0 && actor.unit != nullptr && actor.unit->id == id;
    }
    return n;
  }
  ActionActor* First(int32_t id) {
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      ActionActor& actor = Engine().Actor(i);
      if (actor.active != 0 && actor.unit != nullptr && actor.unit->id == id) return &actor;
    }
    return nullptr;
  }
  static int Effects(int type) { return actiontest::RunningEffects(type); }
  static Vec2 At(const ActionActor& actor) { return {actor.positionNode->x, actor.positionNode->y}; }
  static Vec2 Target(const ActionActor& actor) { return {actor.positionNode->targetX, actor.positionNode->targetY}; }

  hgtools::ScratchGameFolder folder_;
  KnightSaveRecord save_;
  std::unique_ptr<CKnightZemra> root_;
  std::unique_ptr<CKnightBattle> battle_;
  std::unique_ptr<CUnitTblReader> reader_;
};

}  // namespace knightunitstest
