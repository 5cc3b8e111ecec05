// Cost and heap allocations of the ghost marker's frame: a friend's run walking the field, stepped, polled, counted down and drawn by the quest root.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/SampleGameRun.h"
#include "bench/HeroRootSeat.h"
#include "bench/SceneFrames.h"
#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "steam/LiveStrageData.h"
#include "tools/writers/GhostFileWriter.h"
#include "world/chars/DoriPorts.h"

namespace {

constexpr int kStage = 0;
constexpr int32_t kFrameMs = 16;
// A stage slot's 402 samples cover this much play time.
constexpr int32_t kRunEndMs = 400 * LiveStrageData::kSampleStepMs;

// The quest root in layer 1 over the field, racing a friend's walk of stage 0.
class GhostPlay {
 public:
  GhostPlay() : run_(compat::d3d9::RendererKind::None) {
    if (!run_.Started()) return;
    run_.EmptySceneLayers();
    LiveStrageData* store = LiveStrageData::Instance();
    if (store == nullptr) return;
    hgtools::GhostRun walk = hgtools::MakeWalkingRun(400, 0);
    walk.events = {ghostfile::PackEvent(3, 20000), ghostfile::PackEvent(1, kRunEndMs)};
    hgtools::GhostFileWriter file;
    file.SetRun(kStage, walk);
    if (!store->TakeDownloadedFile(file.Bytes(), kStage)) return;

    CDoriZemra* root = bench::SeatHeroRoot();
    root->StartStageById(kStage, 1, 1);
    root_ = root;
    if (root->ghostMarker == nullptr) return;
    Start();
    std::chrono::nanoseconds ignored{};
    for (int frame = 0; frame < bench::SampleGameRun::kWarmUpFrames; ++frame) Frame(ignored);
  }

  bool Ready() const { return root_ != nullptr && root_->ghostMarker != nullptr && root_->ghostMarker->ready != 0; }

  // One ghost step and its draw over the field, then the game's frame.
  void Frame(std::chrono::nanoseconds& ghostTime) {
    t_ += kFrameMs;
    // The race starts again at the run's end, as a retried stage does.
    if (t_ >= kRunEndMs) Start();
    root_->QuestTimer().total = static_cast<float>(t_);
    Global::Existing()->seqManager->Layer(2).currentSceneId = kDoriFieldSceneId;
    bench::TimedFrame(ghostTime, [&] {
      root_->StepGhostPlayback();
      root_->ghostMarker->Draw(root_->State().ownHero);
      root_->DrawGhostNotice();
    });
  }

 private:
  void Start() {
    t_ = 0;
    root_->OnEventFlagSet(199);
  }

  bench::SampleGameRun run_;
  CDoriZemra* root_ = nullptr;
  int32_t t_ = 0;
};

// The whole frame; "ghost_us" is the ghost's own step and draw.
void BM_GhostStep(benchmark::State& state) {
  GhostPlay play;
  bench::MeasureFrames(state, play, "ghost_us", "the ghost race did not start on the sample data");
}
BENCHMARK(BM_GhostStep)->Unit(benchmark::kMicrosecond);

}  // namespace
