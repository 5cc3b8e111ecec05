// Cost of a busy effect frame: all 512 effect slots alive, updated and drawn through the draw manager, over a full-screen 64-pixel tile map, and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

// Types that draw every frame, taken in turn to refill the pool as effects end.
constexpr int kRefillTypes[] = {5, 6, 8, 14, 16, 30, 39, 46, 106, 110, 112, 118, 119, 121, 132, 134};
constexpr int kWarmUpFrames = 120;

class EffectScene {
 public:
  EffectScene() {
    compat::SetLogSink([](std::string_view) {});
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    compat::srand(7);
    EffectSetSmallLayout(false);
    EffectRecreateSprites();
    // A map larger than the screen: 40 x 24 tiles of 64 pixels.
    hgtools::TileMapWriter writer(40, 24);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) {
        writer.Set(CMapChip::kGround, x, y, static_cast<uint8_t>((x + y) % 64));
        writer.Set(CMapChip::kObjects, x, y, static_cast<uint8_t>((x * 3 + y) % 7));
      }
    }
    folder_.Write("res/bench.smp", writer.Bytes());
    map_.Init(CMapChip::kStyleLarge);
    loaded_ = map_.Load("res/bench.smp", 64, 64, CMapChip::kHero,
                        CMapChip::kCommonGroundSheet, CMapChip::kCommonObjectSheet);
  }
  ~EffectScene() {
    EffectReleaseSprites();
    Global::DeleteInstance();
    compat::SetLogSink({});
  }
  bool Ready() const { return loaded_ && EffectSlotAt(0).sprite != nullptr; }

  // Ended effects are replaced, so every slot stays alive.
  void Refill() {
    for (;;) {
      const int type = kRefillTypes[next_++ % std::size(kRefillTypes)];
      const float x = static_cast<float>(compat::rand() % 1280);
      const float y = static_cast<float>(compat::rand() % 720);
      if (EffectEntry(1, 3, x, y, 0.0f, type, 0, 1.0f, 0.0f) < 0) return;
    }
  }

  // The quads the frame queued.
  int Frame() {
    Refill();
    EffectUpdateAll();
    EffectDrawAll();
    map_.Draw(0xFFFFFFFFu, 0);
    global_->drawMgr->Flush();
    const int quads = device_.graphics.QuadCount();
    device_.graphics.FlushQuads();
    return quads;
  }

 private:
  RecordingGraphics device_;
  Global* global_ = nullptr;
  hgtools::ScratchGameFolder folder_;
  CMapChip map_;
  bool loaded_ = false;
  unsigned next_ = 0;
};

void BM_EffectFrame(benchmark::State& state) {
  EffectScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the map or the effect drawables could not be made");
    return;
  }
  for (int frame = 0; frame < kWarmUpFrames; ++frame) scene.Frame();
  const long before = benchalloc::Count();
  long quads = 0;
  for (auto _ : state) quads += scene.Frame();
  state.counters["quads_per_frame"] =
      benchmark::Counter(static_cast<double>(quads) / static_cast<double>(state.iterations()));
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(benchalloc::Count() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
