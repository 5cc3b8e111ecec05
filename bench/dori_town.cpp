// Cost and heap allocations of a full town frame in the new look: 48 objects along the street with news markers, the sky, the front picture, the entry panel and the band.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/SampleGameRun.h"
#include "bench/HeroRootSeat.h"
#include "bench/SceneFrames.h"
#include "game/Game.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/load/CToviInitializer.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/util/cMovableNode.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TownTableWriter.h"
#include "world/chars/CCharDori.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kHeroTexList = 1;
constexpr int32_t kStandRow = 1;
constexpr int32_t kNewsRow = 3;
constexpr int32_t kShop = 1;
constexpr int32_t kGoddess = 4;
// The hero stands among the objects, so the panel shows two entries.
constexpr float kStandX = 160.0f;

// A street of 48 objects: small and large pictures and props mixed, every
// fourth one with a news marker, each offering the goddess and the herb.
std::vector<uint8_t> BusyTown() {
  hgtools::TownTableWriter town;
  town.Setting("", 1);
  static constexpr int32_t kPictures[] = {0, 80, 12, 90, 5, 140, 76 + 3, 204, 2, 100, 40, 130};
  for (int i = 0; i < CDoriTown::kMaxObjects; ++i) {
    const int32_t kind = i % 4 == 3 ? kNewsRow : kStandRow;
    hgtools::TownTableRow& row = town.Object(kind, kPictures[i % std::size(kPictures)], 40 + i * 24, 32);
    hgtools::TownTableWriter::SetEntry(row, 0, kGoddess, "Goddess", "PrayerMessage");
    hgtools::TownTableWriter::SetEntry(row, 1, kShop, "Herb");
  }
  return town.Bytes();
}

// The quest root in layer 1 playing sample stage 0, and the busy town driven by hand.
class BusyTownPlay {
 public:
  BusyTownPlay() : run_(compat::d3d9::RendererKind::None) {
    if (!run_.Started() || DataClassicLook()) return;
    run_.EmptySceneLayers();
    // The hero mode's pictures, as its loading scene queues them.
    CToviInitializer queue;
    CToviInitializer::EntryTexList(Global::Existing()->texLists[kHeroTexList], queue);
    CToviInitializer::EntryFixedTextures(queue);
    while (queue.Process(CToviInitializer::kCapacity, 0) > 0) {
    }

    CDoriZemra* root = bench::SeatHeroRoot();
    root->PrepareWindows();
    root->StartStageById(0, 1, 0);
    root->questFlags |= CDoriZemra::kQuestTimerOn;
    root->hudShown = 1;
    root_ = root;
    CCscvTable& table = *root->TownTable(0);
    table.Release();
    table.Storage().Assign(hgtools::ContainerWriter().Add("town00", "", BusyTown()).Bytes());
    if (!table.LoadChecked("town00", sizeof(tagCscvTownTable), "tagCscvTownTable")) return;
    root->PreloadTowns(&table);

    town_ = std::make_unique<CDoriTown>();
    if (town_->Init(-1, "") != 0) return;
    std::chrono::nanoseconds ignored{};
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(ignored);
    if (CCharDori* hero = town_->Hero()) hero->GetNode()->SetPos(kStandX, hero->GetNode()->y);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(ignored);
  }
  ~BusyTownPlay() { town_.reset(); }

  bool Ready() const {
    return town_ != nullptr && town_->ObjectCount() == CDoriTown::kMaxObjects && town_->CurrentObject() >= 0 &&
           town_->EntryPanelShown();
  }

  // One town frame and its draw, then the game's frame (draw list, sound).
  void Frame(std::chrono::nanoseconds& townTime) {
    root_->QuestTimer().SetRemain(20000);
    bench::TimedFrame(townTime, [&] {
      town_->Update();
      town_->Draw();
    });
  }

 private:
  bench::SampleGameRun run_;
  CDoriZemra* root_ = nullptr;
  std::unique_ptr<CDoriTown> town_;
};

// The whole frame; "town_us" is the town's own update and draw.
void BM_BusyTownFrame(benchmark::State& state) {
  BusyTownPlay play;
  bench::MeasureFrames(state, play, "town_us", "the busy sample town did not start with the hero at an object");
}
BENCHMARK(BM_BusyTownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
