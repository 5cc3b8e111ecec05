// Cost of the action engine at full strength: 512 actors moving, pushed out of walls and touching each other on a 32-pixel battle map, per sub-step and per draw, and the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"

namespace {

// Each benchmark builds its own ArmyScene, which writes a small map to a scratch folder, loads it,
// spawns actors up to the engine's limit and plays warm-up frames. The benchmark then checks
// Ready() and times Step(), Draw() or both through Frame(). Allocations and hits are counted as
// differences from values saved just before the timed loop, which keeps the set-up and warm-up out
// of the results.
constexpr int kWarmUpSteps = 120;
// A screenful of 32-pixel tiles: every actor stays in view, so every one draws.
constexpr int kMapWidth = 40;
constexpr int kMapHeight = 22;
constexpr uint8_t kWall = 1;

// Runs on through warm-ups and from one scene to the next without a reset, so a reader has to
// subtract a value saved earlier.
long g_hits = 0;

class ArmyScene {
 public:
  ArmyScene() {
    compat::SetLogSink([](std::string_view) {});
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    // A walled field with two wall blocks in it.
    hgtools::TileMapWriter writer(kMapWidth, kMapHeight);
    for (int x = 0; x < kMapWidth; ++x) writer.Set(CMapChip::kCollision, x, 0, kWall).Set(2, x, kMapHeight - 1, kWall);
    for (int y = 0; y < kMapHeight; ++y) writer.Set(CMapChip::kCollision, 0, y, kWall).Set(2, kMapWidth - 1, y, kWall);
    // Columns 13 and 26 are walled over rows 6 to 15, which leaves five open rows above and five
    // below for actors to pass.
    for (int y = 6; y < 16; ++y) writer.Set(CMapChip::kCollision, 13, y, kWall).Set(2, 26, y, kWall);
    folder_.Write("res/army.smp", writer.Bytes());
    map_.Init(CMapChip::kStyleBattle);
    map_.Load("res/army.smp", 32, 32, CMapChip::kEvilLord, CMapChip::kCommonGroundSheet,
              CMapChip::kCommonObjectSheet);

    unit_.hitMask = 1;
    // One bit per tile value: wall tiles hold 1, so the mask is 1 << 1 = 2.
    unit_.terrainMask = 1 << kWall;
    unit_.maxHp = 1000;
    unit_.texture = 70;
    unit_.cellSize = 32;
    unit_.shadow = 1;
    unit_.frameCount = 4;
    unit_.box = {-8, -6, 8, 6, 0, 24};

    engine_.onHit = [](CToviActionEngine*, ActionActor*, ActionActor*, int) {
      ++g_hits;
      return 0;
    };
    // Actors stopped by a wall turn round, so the army keeps moving.
    engine_.onPostMove = [](CToviActionEngine*, ActionActor* actor, ActionActor*, int) {
      cMovableNode& node = *actor->positionNode;
      // The new direction depends on the slot alone: slot 4 gets 1.5 across and -1 down, slot 6
      // gets 1.5 and 1. This also starts actors spawned with a zero speed on an axis.
      if (node.velocityX == 0.0f) node.velocityX = actor->slotIndex % 2 == 0 ? 1.5f : -1.5f;
      if (node.velocityY == 0.0f) node.velocityY = actor->slotIndex % 3 == 0 ? 1.0f : -1.0f;
      return 0;
    };
    ready_ = map_.Loaded() && engine_.Setup(CToviActionEngine::kEvilLordOwner, &map_);
    for (int i = 0; ready_ && i < CToviActionEngine::kMaxActors; ++i) {
      // Spreads the army without random numbers, so each run starts alike. The remainders keep x
      // within 48 to 1231 and y within 48 to 655, inside the border walls; actor 300 lands at 732,
      // 108.
      const float x = 48.0f + static_cast<float>((i * 97) % (kMapWidth * 32 - 96));
      const float y = 48.0f + static_cast<float>((i * 61) % (kMapHeight * 32 - 96));
      ActionActor* actor = engine_.Spawn(&unit_, x, y, 0.0f, 1 + i % 2);
      // A single failed spawn marks the scene unready, since a smaller army would give figures
      // that can't be compared.
      if (actor == nullptr) {
        ready_ = false;
        break;
      }
      actor->positionNode->SetSpeed(static_cast<float>(i % 5) - 2.0f, static_cast<float>(i % 7) * 0.5f - 1.5f);
    }
    for (int step = 0; ready_ && step < kWarmUpSteps; ++step) Frame();
  }
  ~ArmyScene() {
    engine_.Release();
    Global::DeleteInstance();
    compat::SetLogSink({});
  }
  bool Ready() const { return ready_; }

  void Step() { engine_.Step(1); }
  // The sprites and shadows of every actor, handed on to the quad list.
  int Draw() {
    engine_.Draw();
    // Read before Flush hands the packets on.
    const int packets = global_->drawMgr->PacketCount();
    global_->drawMgr->Flush();
    device_.graphics.FlushQuads();
    return packets;
  }
  int Frame() {
    Step();
    return Draw();
  }

 private:
  // Members die in reverse order: the engine goes before the unit record and map it was given, and
  // the device outlasts them all.
  RecordingGraphics device_;
  Global* global_ = nullptr;
  hgtools::ScratchGameFolder folder_;
  CMapChip map_;
  UnitRecord unit_;
  CToviActionEngine engine_;
  bool ready_ = false;
};

double PerIteration(long total, const benchmark::State& state) {
  return static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_ActionStep(benchmark::State& state) {
  ArmyScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the map or the 512 actors could not be made");
    // Leaving here also avoids a division by zero iterations below.
    return;
  }
  const long allocations = benchalloc::Count();
  const long hits = g_hits;
  for (auto _ : state) scene.Step();
  state.counters["hits_per_step"] = PerIteration(g_hits - hits, state);
  state.counters["allocs_per_step"] = PerIteration(benchalloc::Count() - allocations, state);
}
BENCHMARK(BM_ActionStep)->Unit(benchmark::kMicrosecond);

void BM_ActionDraw(benchmark::State& state) {
  ArmyScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the map or the 512 actors could not be made");
    return;
  }
  const long allocations = benchalloc::Count();
  long packets = 0;
  // No step runs between draws, so the same standing army is drawn each time.
  for (auto _ : state) packets += scene.Draw();
  state.counters["packets_per_draw"] = PerIteration(packets, state);
  state.counters["allocs_per_draw"] = PerIteration(benchalloc::Count() - allocations, state);
}
BENCHMARK(BM_ActionDraw)->Unit(benchmark::kMicrosecond);

void BM_ActionFrame(benchmark::State& state) {
  ArmyScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the map or the 512 actors could not be made");
    return;
  }
  const long allocations = benchalloc::Count();
  for (auto _ : state) scene.Frame();
  state.counters["allocs_per_frame"] = PerIteration(benchalloc::Count() - allocations, state);
}
BENCHMARK(BM_ActionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
