// The frame loop of the scene benchmarks: allocations per frame and the scene's own share of the frame.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCount.h"
#include "game/Game.h"

namespace bench {

// Runs a scene's frames for as long as the benchmark asks: `play.Frame(own)`
// adds the scene's own time to `own`. Reports the heap allocations per frame
// and the scene's share in microseconds under `shareName`.
template <class Play>
void MeasureFrames(benchmark::State& state, Play& play, const char* shareName, const char* notReady) {
  if (!play.Ready()) {
    state.SkipWithError(notReady);
    return;
  }
  std::chrono::nanoseconds own{};
  const long before = benchalloc::Count();
  for (auto _ : state) play.Frame(own);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(benchalloc::Count() - before) / frames;
  state.counters[shareName] = std::chrono::duration<double, std::micro>(own).count() / frames;
}

// One frame of a scene benchmark: the scene's own work, its time added to
// `own`, then the game's frame (designs, text device, draw list, sound).
template <class Work>
void TimedFrame(std::chrono::nanoseconds& own, Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  own += std::chrono::steady_clock::now() - start;
  game::RunFrame();
}

}  // namespace bench
