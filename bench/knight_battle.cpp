// Cost and heap allocations of the busiest knight battle frame: 512 actors on the map (nests, bells, thrown objects, chasing beasts, 16 gliding, walking and posing big foes, the knight and the sage), the HUD with the tool panel, the minimap and its dots, and a full effect pool.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ClassicBattleBench.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/tables/TableRecords.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/sample/SampleKnight.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kMapWidth = 40;
constexpr int kMapHeight = 22;
constexpr int kEffectSlots = 512;
// The objects strewn over the map, by id, with their kind's index in the knight's kind keywords.
constexpr int32_t kBeastId = 10;
constexpr int32_t kNestId = 11;
constexpr int32_t kBellId = 12;
constexpr int32_t kThrownId = 13;
// The big foes, each steered by its own object, spread over the map.
constexpr int32_t kGreardId = 14;
constexpr int32_t kBullwoodId = 15;
constexpr int32_t kRoseaId = 16;
constexpr int kSpecialFoes = 16;

// The knight root seated on layer 1 and a battle on a map whose every object
// tile holds a unit, so that the engine runs full.
class BusyKnightBattle : public bench::ClassicBattleGame {
 public:
  BusyKnightBattle() {
    root_ = hgtest::SeatClassicRoot<CKnightZemra>(CKnightBattle::kSceneId);
    root_->toolCount = CKnightZemra::kTools;

    hgtools::UnitTableWriter units;
    struct Row {
      int32_t id;
      const char* name;
      int32_t kindIndex;  // KNIGHT 1, PRIEST 2, BEAST 3, NEST 16, BELL 17, TOOL 18
    };
    for (const Row& row : {Row{0, "knight", 1}, Row{1, "sage", 2}, Row{kBeastId, "beast", 3}, Row{kNestId, "nest", 16},
                           Row{kBellId, "bell", 17}, Row{kThrownId, "stone", 18}, Row{kGreardId, "greard", 7},
                           Row{kBullwoodId, "bullwood", 9}, Row{kRoseaId, "rosea", 11}}) {
      hgtools::UnitSpec unit{.id = row.id, .name = row.name, .kind = row.kindIndex, .maxHp = 1000};
      unit.texture = 70;
      unit.category = row.id == kThrownId ? 7 : row.id == kBellId ? 8 : 0;
      unit.box = {10, 10, 16};
      if (row.id == kBeastId) {
        // Beasts chase the knight and the sage across the whole map and push
        // against what they touch, but never end the stage by a blow.
        unit.secondNames = "KNIGHT|PRIEST";
        unit.stats = {.stat1 = 0, .stat2 = 0, .stat3 = 1.0f, .stat4 = 0, .stat5 = 2000, .stat6 = 8};
        unit.named = {{knightunit::kWaitFrames, 10}, {knightunit::kWanderHigh, 1}, {knightunit::kWanderMiddle, 1},
                      {knightunit::kWanderLow, 1}};
      }
      if (row.id == kNestId) {
        unit.stats.stat6 = 32;
        unit.named = {{knightunit::kChildUnitId, kBeastId}, {knightunit::kSpawnInterval, 60}};
      }
      if (row.id == kGreardId || row.id == kBullwoodId) {
        unit.hitNames = "KNIGHT|PRIEST";
        unit.stats.stat3 = 1.5f;
        unit.cellSize = 32;
      }
      units.Add(unit);
    }
    GlobalCscv().Assign(hgtools::ContainerWriter().Add("KnightUnitTbl", "", units.Bytes()).Bytes());
    // The foes' motions, as the root holds them.
    root_->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
    const int kFoeSlots[] = {CKnightZemra::kGreardAnimTable, CKnightZemra::kBullwoodAnimTable,
                             CKnightZemra::kRoseaAnimTable};
    for (int foe = 0; foe < 3; ++foe) {
      CCscvTable& table = root_->tables[kFoeSlots[foe]];
      table.Storage().Assign(
          hgtools::ContainerWriter().Add("foeAnimTbl", "", hgtools::SampleKnightFoeAnimations(foe)).Bytes());
      table.LoadChecked("foeAnimTbl.dat", kAnimationRowSize, "tagAnimationTable");
    }
    root_->unitTable = std::make_unique<CUnitTblReader>();
    root_->unitTable->SetNameTables(KnightUnitNames());
    root_->unitTable->Load("KnightUnitTbl.dat");

    hgtools::TileMapWriter map(kMapWidth, kMapHeight);
    const int32_t strewn[] = {kBeastId, kNestId, kBellId, kThrownId};
    for (int y = 0; y < kMapHeight; ++y) {
      for (int x = 0; x < kMapWidth; ++x) map.Set(CMapChip::kPlacement, x, y, static_cast<uint8_t>(strewn[(x + y) % 4]));
    }
    const int32_t foes[] = {kGreardId, kBullwoodId, kRoseaId};
    for (int i = 0; i < kSpecialFoes; ++i) {
      // In the first columns: the map is placed column by column and the
      // engine is full before its last columns.
      map.Set(CMapChip::kPlacement, 2 + i, 4 + i % 4 * 4, static_cast<uint8_t>(foes[i % 3]));
    }
    map.Set(CMapChip::kPlacement, 1, 1, 0).Set(CMapChip::kPlacement, 3, 1, 1);
    folder_.Write("res/mapdata/kisiMap/busy.map", map.Bytes());
    std::snprintf(stage_.mapFile, sizeof stage_.mapFile, "%s", "busy.map");
    root_->currentStage = &stage_;

    battle_ = std::make_unique<CKnightBattle>();
    // Seated on layer 2, so that the spawn rule finds it for the big foes.
    Global::Existing()->seqManager->Layer(2).scene = battle_.get();
    battle_->Init(0, "");
    if (battle_->knight != nullptr) battle_->knight->toolReserve = CKnightZemra::kTools;
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }
  ~BusyKnightBattle() {
    battle_->Exit();
    Global::Existing()->seqManager->Layer(2).scene = nullptr;
    battle_.reset();
  }
  int Actors() const { return battle_->engine != nullptr ? static_cast<int>(battle_->engine->SpawnCount()) : 0; }
  int SpecialFoes() const { return battle_->bigFoeCount; }
  bool Playing() const { return battle_->state == CKnightBattle::kStatePlay; }

  // One played frame as the layers run it, the chant running and the effects
  // kept full, then the packets handed on to the quad list.
  int Frame() {
    for (int i = 0; i < kEffectSlots && EffectEntry(1, 4, 240.0f, 135.0f, 0.0f, 1, 6, 0.0f, 0.0f) >= 0; ++i) {
    }
    battle_->timer->SetRemain(20000);
    battle_->sage->timerSteps = 1;
    battle_->PreUpdate();
    battle_->Update();
    battle_->Draw();
    battle_->PostDraw();
    EffectUpdateAll();
    EffectDrawAll();
    ++battle_->frameCount;
    return FlushFrame();
  }

 private:
  KNIGHT_MAPSETTING stage_{};
  CKnightZemra* root_ = nullptr;
  std::unique_ptr<CKnightBattle> battle_;
};

void BM_KnightBattleFrame(benchmark::State& state) {
  BusyKnightBattle scene;
  if (scene.Actors() < CToviActionEngine::kMaxActors || !scene.Playing() || scene.SpecialFoes() != kSpecialFoes) {
    state.SkipWithError("the map did not fill the 512 actors with 16 big foes, or the battle is not in play");
    return;
  }
  bench::TimeBattleFrames(state, scene);
}
BENCHMARK(BM_KnightBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
