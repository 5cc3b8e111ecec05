// Cost and heap allocations of a full-screen field frame on sample stage 0: the sky strip, the tinted map, the minimap and its marker, the tile events and the HUD.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/SceneFrames.h"
#include "bench/SampleGameRun.h"
#include "game/Game.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"

namespace {

constexpr int kWarmUpFrames = 240;

// The quest root and a field of stage 0 driven by hand in the running game.
class FieldPlay {
 public:
  FieldPlay() : run_(compat::d3d9::RendererKind::None) {
    if (!run_.Started()) return;
    run_.EmptySceneLayers();

    root_ = std::make_unique<CDoriZemra>();
    root_->Init(0, "");
    root_->StartStageById(0, 1, 0);
    field_ = std::make_unique<CDoriField>();
    field_->root = root_.get();
    field_->Init(CDoriField::kQuestStart, "");
    root_->hudShown = 1;
    root_->encounterCountdown = 1000000;
    std::chrono::nanoseconds ignored{};
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(ignored);
  }
  ~FieldPlay() {
    field_.reset();
    root_.reset();
  }

  bool Ready() const { return field_ != nullptr && field_->minimapSize > 0; }

  // One field frame as the scene manager runs it, then the game's frame.
  void Frame(std::chrono::nanoseconds& fieldTime) {
    bench::TimedFrame(fieldTime, [&] {
      root_->QuestTimer().Advance(1, false);
      field_->PreUpdate();
      field_->Update();
      field_->PostUpdate();
      field_->Draw();
    });
  }

 private:
  bench::SampleGameRun run_;
  std::unique_ptr<CDoriZemra> root_;
  std::unique_ptr<CDoriField> field_;
};

// The whole frame; "field_us" is the field's own share of it.
void BM_FieldFrame(benchmark::State& state) {
  FieldPlay play;
  bench::MeasureFrames(state, play, "field_us", "the game or the field of sample stage 0 did not start");
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
