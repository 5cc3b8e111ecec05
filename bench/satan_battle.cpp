// Cost and heap allocations of the busiest evil-lord battle frame: 512 actors on the map, 256 pick-ups, the summon ring, HP bars, the minimap, a full effect pool and the banner message.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ClassicBattleBench.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/sample/SampleSatan.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kMapWidth = 40;
constexpr int kMapHeight = 22;
constexpr int32_t kSoldierId = 10;
constexpr int kEffectSlots = 512;

// The evil-lord root seated on layer 1 and a battle on a map whose every
// object tile is a soldier, so that the engine runs full.
class BusySatanBattle : public bench::ClassicBattleGame {
 public:
  BusySatanBattle() {
    root_ = hgtest::SeatClassicRoot<CSatanZemra>(CSatanBattle::kSceneId);
    root_->commonUtt = std::make_unique<CUnrealTimeTable>();

    hgtools::UnitTableWriter units;
    for (const auto& [id, kind] : {std::pair{0, satankind::kMao}, {kSoldierId, satankind::kEPower}}) {
      hgtools::UnitSpec unit = hgtools::SatanUnitRow(id, kind, 1000);
      unit.texture = 70;
      units.Add(unit);
    }
    GlobalCscv().Assign(hgtools::ContainerWriter().Add("UnitTbl", "", units.Bytes()).Bytes());
    root_->unitTable = std::make_unique<CUnitTblReader>();
    root_->unitTable->SetNameTables(EvilLordUnitNames());
    root_->unitTable->Load("UnitTbl.dat");

    hgtools::TileMapWriter map(kMapWidth, kMapHeight);
    map.Fill(CMapChip::kPlacement, kSoldierId);
    map.Set(CMapChip::kPlacement, 1, 1, 0);
    folder_.Write("res/mapdata/maouMap/busy.map", map.Bytes());
    std::snprintf(stage_.mapFile, sizeof stage_.mapFile, "%s", "busy.map");
    root_->currentStage = &stage_;

    battle_ = std::make_unique<CSatanBattle>();
    battle_->Init(0, "");
    for (int i = 0; i < CSatanBattle::kPickups; ++i) {
      battle_->pickups[i].active = 1;
      battle_->pickups[i].node.SetPos(static_cast<float>(16 + (i * 37) % 448), static_cast<float>(16 + (i * 53) % 238));
    }
    SetTextSlotF("Defeat every soldier!", 0, CSatanBattle::kBannerSlot, 0.0f, 0);
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }
  ~BusySatanBattle() {
    battle_->Exit();
    battle_.reset();
  }
  int Actors() const { return static_cast<int>(battle_->engine->SpawnCount()); }

  // One played frame as the layers run it, the effects kept full and the
  // banner shown, then the packets handed on to the quad list.
  int Frame() {
    for (int i = 0; i < kEffectSlots && EffectEntry(1, 4, 240.0f, 135.0f, 0.0f, 1, 0, 0.0f, 0.0f) >= 0; ++i) {
    }
    battle_->bannerFrames = 1000;
    battle_->timer->SetRemain(20000);
    battle_->PreUpdate();
    battle_->Update();
    battle_->Draw();
    EffectUpdateAll();
    EffectDrawAll();
    return FlushFrame();
  }

 private:
  SATAN_MAPSETTING stage_{};
  CSatanZemra* root_ = nullptr;
  std::unique_ptr<CSatanBattle> battle_;
};

void BM_SatanBattleFrame(benchmark::State& state) {
  BusySatanBattle scene;
  if (scene.Actors() < CToviActionEngine::kMaxActors) {
    state.SkipWithError("the map did not fill the 512 actors");
    return;
  }
  bench::TimeBattleFrames(state, scene);
}
BENCHMARK(BM_SatanBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
