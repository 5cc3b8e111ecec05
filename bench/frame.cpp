// Cost of one empty frame of the whole game on the sample data, and the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocationCount.h"
#include "bench/SampleGameRun.h"
#include "compat/d3d9/Direct3D9.h"
#include "game/Game.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"
#include "runtime/ui/system/CNameEntry.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

constexpr int kWarmUpFrames = bench::SampleGameRun::kWarmUpFrames;
using GameRun = bench::SampleGameRun;

// The game's allocations per frame, and apart those of SDL and the driver beneath it.
void ReportAllocations(benchmark::State& state, const benchalloc::Tally& tally) {
  const double frames = double(state.iterations());
  state.counters["allocs_per_frame"] = double(tally.Game()) / frames;
  state.counters["driver_allocs_per_frame"] = double(tally.Libraries()) / frames;
}

void RunFrames(benchmark::State& state, compat::d3d9::RendererKind renderer) {
  GameRun run(renderer);
  if (!run.Started()) {
    state.SkipWithError("the game did not start");
    return;
  }
  const benchalloc::Tally tally;
  for (auto _ : state) benchmark::DoNotOptimize(game::RunFrame());
  ReportAllocations(state, tally);
}

// The frame loop itself: the device records and draws no pixel.
void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, compat::d3d9::RendererKind::None); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// With the headless renderer presenting the 1280 x 720 back buffer.
void BM_EmptyFramePresented(benchmark::State& state) { RunFrames(state, compat::d3d9::RendererKind::Auto); }
BENCHMARK(BM_EmptyFramePresented)->Unit(benchmark::kMicrosecond);

// Warm-up frames, then the measured ones, each after the scene's own work;
// heap allocations of the measured frames are counted.
template <typename SceneWork>
void RunSceneFrames(benchmark::State& state, SceneWork work) {
  for (int frame = 0; frame < kWarmUpFrames; ++frame) {
    work();
    game::RunFrame();
  }
  const benchalloc::Tally tally;
  for (auto _ : state) {
    work();
    benchmark::DoNotOptimize(game::RunFrame());
  }
  ReportAllocations(state, tally);
}

// The shared UI at work: two open designs run by the fade layer, the pop-up
// menu updated and drawn, and a button guide activated every frame.
void BM_UIFrame(benchmark::State& state) {
  GameRun run(compat::d3d9::RendererKind::None);
  if (!run.Started() || OpenUIWindow("SampleDesign", true) == nullptr ||
      OpenUIWindow("MusicPlayer_Control", true) == nullptr) {
    state.SkipWithError("the game or its sample designs did not start");
    return;
  }
  CGeneralSystemMenu menu;
  menu.Open();
  OperateExpl guide(0, 200.0f);
  RunSceneFrames(state, [&] {
    menu.Update();
    menu.Draw();
    guide.Activate();
  });
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

// The naming screen's keyboard in the large layout, with its button guide,
// over an otherwise empty frame.
void BM_NameEntryFrame(benchmark::State& state) {
  GameRun run(compat::d3d9::RendererKind::None);
  if (!run.Started()) {
    state.SkipWithError("the game did not start");
    return;
  }
  run.EmptySceneLayers();
  CNameEntry keyboard(false);
  keyboard.Init(nullptr, "");
  RunSceneFrames(state, [&] {
    keyboard.Update();
    keyboard.Draw();
  });
  keyboard.Release();
}
BENCHMARK(BM_NameEntryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
