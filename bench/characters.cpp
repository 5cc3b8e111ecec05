// Four heroes composed into their render targets: a full recomposition of their field and battle pictures, and a steady frame placing the four pictures and their shadows, with heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "compat/win32/Path.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tools/sample/SampleTree.h"
#include "world/draw/CDrawDori.h"
#include "world/draw/CTextureBank.h"

namespace {

constexpr int kHeroes = 4;

// The sample part packs written to a scratch game folder, loaded into their
// slots of a texture manager on a recording device, the game state's draw
// manager and the texture bank, and four dressed heroes.
class HeroStage {
 public:
  HeroStage() {
    folder_ = std::filesystem::temp_directory_path() / ("hourglass-bench-parts-" + std::to_string(::getpid()));
    hgtools::SampleTree tree;
    hgtools::BuildSamplePlayerParts(tree);
    tree.WriteTo(folder_);
    previousRoot_ = compat::GameRoot();
    compat::SetGameRoot(folder_);
    const char* field[] = {"head", "body", "right", "left", "foot", "ride"};
    for (int i = 0; i < 6; ++i) {
      device_.graphics.LoadSlot(("res/texture/yushaTex/charafld/field_" + std::string(field[i]) + ".bin").c_str(),
                                47 + 2 * i);
      device_.graphics.LoadSlot(("res/texture/yushaTex/charabtl/battle_" + std::string(field[i]) + ".bin").c_str(),
                                48 + 2 * i);
    }
    device_.graphics.LoadSlot("res/texture/yushaTex/charafld/special_parts.bin", 100);
    device_.graphics.BuildCatByName(57, "ride01");
    device_.graphics.BuildCatByName(58, "001");

    compat::SetLogSink([](std::string_view) {});
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    compat::SetLogSink({});
    global_->netPlay = 1;  // each hero composes into its own player's targets
    CTextureBank::Create();
    for (int p = 0; p < kHeroes; ++p) {
      heroes_[p] = std::make_unique<CDrawDori>(CDrawDori::kHeroOwnerBase + static_cast<uint32_t>(p));
      heroes_[p]->SetEquipAll(p + 1, 2, 1 + p % 2, 1, 1, 2, p == 3 ? 1 : 0);
      heroes_[p]->x = 200.0f + 200.0f * static_cast<float>(p);
      heroes_[p]->y = 400.0f;
    }
  }
  ~HeroStage() {
    for (auto& hero : heroes_) hero.reset();
    CTextureBank::Destroy();
    Global::DeleteInstance();
    compat::SetGameRoot(previousRoot_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void ComposeAll() {
    for (int p = 0; p < kHeroes; ++p) {
      heroes_[p]->RebuildField(p, true);
      heroes_[p]->RebuildBattle(p, true);
    }
  }
  void PlaceAll() {
    for (auto& hero : heroes_) {
      hero->SetPictureFrame(1, 1, 0);
      hero->PlacePictureAtOwn();
      hero->DrawOwnPictureShadow();
    }
  }
  CDrawMgr& Manager() { return *global_->drawMgr; }
  CWin32Graphics& Graphics() { return device_.graphics; }

 private:
  RecordingGraphics device_;
  std::filesystem::path folder_;
  std::filesystem::path previousRoot_;
  Global* global_ = nullptr;
  std::unique_ptr<CDrawDori> heroes_[kHeroes];
};

// Every hero's field and battle pictures composed again, as after a device
// reset or an online refresh.
void BM_RecomposeFourHeroes(benchmark::State& state) {
  HeroStage stage;
  stage.ComposeAll();
  long allocations = 0;
  for (auto _ : state) {
    const long before = benchalloc::Count();
    stage.ComposeAll();
    allocations += benchalloc::Count() - before;
  }
  state.counters["allocs_per_recompose"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecomposeFourHeroes)->Unit(benchmark::kMicrosecond);

// A steady frame: each hero's picture placed as one packet, and its shadow.
void BM_SteadyFrameFourHeroes(benchmark::State& state) {
  HeroStage stage;
  stage.PlaceAll();
  stage.Manager().Flush();
  stage.Graphics().FlushQuads();
  long allocations = 0;
  long packets = 0;
  for (auto _ : state) {
    const long before = benchalloc::Count();
    stage.PlaceAll();
    packets += stage.Manager().PacketCount();
    stage.Manager().Flush();
    allocations += benchalloc::Count() - before;
    state.PauseTiming();
    stage.Graphics().FlushQuads();
    state.ResumeTiming();
  }
  state.counters["packets_per_frame"] = static_cast<double>(packets) / static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameFourHeroes)->Unit(benchmark::kMicrosecond);

}  // namespace
