// Cost and heap allocations of a world-map frame: all 61 stages opened with every route shown, the markers, the arrows, the hero and the information box.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/SampleGameRun.h"
#include "bench/HeroRootSeat.h"
#include "bench/SceneFrames.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/WorldMapWriter.h"

namespace {

constexpr int kWarmUpFrames = 120;
// Every third stage cleared, so icons, markers and the box's rows all show;
// the hero stands mid-map, where the camera and the arrows are busiest.
constexpr int kClearedEvery = 3;
constexpr int32_t kCursor = 34;

class WorldMapPlay {
 public:
  WorldMapPlay() : run_(compat::d3d9::RendererKind::None) {
    if (!run_.Started()) return;
    run_.EmptySceneLayers();
    CDoriZemra* root = bench::SeatHeroRoot();
    root->PrepareWindows();
    CCscvTable& stages = root->StageTable();
    stages.Release();
    stages.Storage().Assign(hgtools::ContainerWriter().Add("mapsetting", "", hgtools::WorldMapGridStages()).Bytes());
    if (!LoadMapSettings(stages)) return;
    hgtools::OpenWorldMap(Global::Existing()->Progress(), kClearedEvery, kCursor);
    map_ = std::make_unique<CDoriNewStageSelect>();
    map_->Init(1, CDoriZemra::kWorldMapControl);
    std::chrono::nanoseconds ignored{};
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(ignored);
  }
  ~WorldMapPlay() { map_.reset(); }

  bool Ready() const { return map_ != nullptr && map_->Cursor() == kCursor && map_->GetRouteMask() == 15u; }

  void Frame(std::chrono::nanoseconds& mapTime) {
    bench::TimedFrame(mapTime, [&] {
      map_->Update();
      map_->Draw();
    });
  }

 private:
  bench::SampleGameRun run_;
  std::unique_ptr<CDoriNewStageSelect> map_;
};

// The whole frame; "map_us" is the map's own update and draw.
void BM_WorldMapFrame(benchmark::State& state) {
  WorldMapPlay play;
  bench::MeasureFrames(state, play, "map_us", "the world map did not start on its full grid");
}
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
