// The running game a classic battle's frame benchmark plays in, and the timed loop (after a warm-up) that reports a battle frame's packets and heap allocations, shared by the princess benchmarks too.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/text/CFontDevice.h"
#include "tools/writers/ScratchGameFolder.h"

namespace bench {

// Quiet logs, a draw manager and text device over a recording device, the
// game flags and the scene layers; gone with the game state (and the global
// tables) when the benchmark's scene is.
class ClassicBattleGame {
 public:
  ClassicBattleGame() {
    compat::SetLogSink([](std::string_view) {});
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    global_->fontDevice = new CFontDevice(FontDeviceLinks{.drawMgr = global_->drawMgr});
    global_->eventFlags = new FlagSet();
    global_->seqManager = new CSeqManagerMeta();
  }
  ~ClassicBattleGame() {
    FreeCscvDictionary();
    Global::DeleteInstance();
    compat::SetLogSink({});
  }
  ClassicBattleGame(const ClassicBattleGame&) = delete;
  ClassicBattleGame& operator=(const ClassicBattleGame&) = delete;

 protected:
  // The frame's packets handed on to the quad list; how many there were.
  int FlushFrame() {
    const int packets = global_->drawMgr->PacketCount();
    global_->drawMgr->Flush();
    device_.graphics.FlushQuads();
    return packets;
  }

  RecordingGraphics device_;
  Global* global_ = nullptr;
  hgtools::ScratchGameFolder folder_;
};

// Times scene.Frame() after the warm-up frames and reports the packets and
// the heap allocations (the game's and the libraries') per frame.
template <class Scene>
void TimeBattleFrames(benchmark::State& state, Scene& scene, int warmUpFrames = 0) {
  for (int frame = 0; frame < warmUpFrames; ++frame) scene.Frame();
  const benchalloc::Tally tally;
  long packets = 0;
  for (auto _ : state) packets += scene.Frame();
  // Read before the counters are set: setting one allocates.
  const long game = tally.Game();
  const long libraries = tally.Libraries();
  const auto perFrame = [&state](long total) {
    return static_cast<double>(total) / static_cast<double>(state.iterations());
  };
  state.counters["packets_per_frame"] = perFrame(packets);
  state.counters["allocs_per_frame"] = perFrame(game);
  state.counters["library_allocs_per_frame"] = perFrame(libraries);
}

}  // namespace bench
