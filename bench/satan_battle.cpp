// Cost and heap allocations of the busiest evil-lord battle frame: 512 actors on the map, 256 pick-ups, the summon ring, HP bars, the minimap, a full effect pool and the banner message.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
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
class BusySatanBattle {
 public:
  BusySatanBattle() {
    compat::SetLogSink([](std::string_view) {});
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    global_->fontDevice = new CFontDevice(FontDeviceLinks{.drawMgr = global_->drawMgr});
    global_->eventFlags = new FlagSet();
    global_->seqManager = new CSeqManagerMeta();
    root_ = new CSatanZemra();
    global_->seqManager->Layer(1).scene = root_;
    global_->seqManager->Layer(1).currentSceneId = CSatanZemra::kSceneId;
    global_->seqManager->Layer(2).currentSceneId = CSatanBattle::kSceneId;
    root_->tables = std::make_unique<CCscvTable[]>(CSatanZemra::kTableCount);
    root_->rtt = std::make_unique<CSatanZemra::RttHolder>();
    root_->commonUtt = std::make_unique<CUnrealTimeTable>();
    root_->stageUtt = std::make_unique<CUnrealTimeTable>();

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
    FreeCscvDictionary();
    Global::DeleteInstance();
    compat::SetLogSink({});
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
    const int packets = global_->drawMgr->PacketCount();
    global_->drawMgr->Flush();
    device_.graphics.FlushQuads();
    return packets;
  }

 private:
  RecordingGraphics device_;
  Global* global_ = nullptr;
  hgtools::ScratchGameFolder folder_;
  SATAN_MAPSETTING stage_{};
  CSatanZemra* root_ = nullptr;
  std::unique_ptr<CSatanBattle> battle_;
};

double PerIteration(long total, const benchmark::State& state) {
  return static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_SatanBattleFrame(benchmark::State& state) {
  BusySatanBattle scene;
  if (scene.Actors() < CToviActionEngine::kMaxActors) {
    state.SkipWithError("the map did not fill the 512 actors");
    return;
  }
  const benchalloc::Tally tally;
  long packets = 0;
  for (auto _ : state) packets += scene.Frame();
  state.counters["packets_per_frame"] = PerIteration(packets, state);
  state.counters["allocs_per_frame"] = PerIteration(tally.Game(), state);
  state.counters["library_allocs_per_frame"] = PerIteration(tally.Libraries(), state);
}
BENCHMARK(BM_SatanBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
