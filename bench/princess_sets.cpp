// Cost and heap allocations of a full princess effect pool: 256 effects at work (unit animations, fading smoke, wide pictures fading, meteors falling), updated, drawn and flushed each frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int32_t kExplosionId = 30;

class BusyEffectPool {
 public:
  BusyEffectPool() {
    compat::SetLogSink([](std::string_view) {});
    compat::srand(7);
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    root_ = princesstest::SeatPrincessRoot();

    hgtools::UnitTableWriter units;
    units.Add({.id = kExplosionId, .name = "blast", .category = 3, .texture = 2, .animMode = kAnimOnce4, .frameCount = 3})
        .Add({.id = CPrincessEffectSet::kMeteorMarkUnitId, .name = "mark", .category = 1, .animMode = kAnimLoop2,
              .frameCount = 4})
        .Add({.id = CPrincessEffectSet::kMeteorUnitId, .name = "rock", .texture = 3, .animMode = kAnimLoop2})
        .Add({.id = CPrincessEffectSet::kFadingUnitId, .name = "smoke", .texture = 1, .animMode = kAnimLoop2});
    loaded_ = princesstest::LoadPrincessUnits(*root_, units.Bytes());
    map_.scrollDirection = 2;
    map_.step = {0.0f, -1.0f};
    set_ = std::make_unique<CPrincessEffectSet>();
    DrawPacket::Setup(&packet_, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u,
                      ~0u, ~0u);
    DrawPacket::Copy(&shadow_, &packet_);
  }
  ~BusyEffectPool() {
    set_.reset();
    root_->unitTable.reset();
    Global::Existing()->seqManager->Layer(1).scene = nullptr;
    delete root_;
    EffectClearAll();
    FreeCscvDictionary();
    Global::DeleteInstance();
    compat::SetLogSink({});
  }
  bool Ready() const { return loaded_ && set_->ActiveCount() == CPrincessEffectSet::kRecords; }

  // Ended effects are replaced in turn by each kind, so the pool stays full.
  void Refill() {
    while (set_->FreeCount() > 0) {
      const Vec2 at{static_cast<float>(compat::rand() % 480), static_cast<float>(compat::rand() % 270)};
      switch (next_++ % 4) {
        case 0: set_->SpawnById(kExplosionId, at); break;
        case 1: set_->SpawnFading(at, 0xFF808080u, 40, 1.5f); break;
        case 2:
          // A wide picture starting a fade, shown for one frame (its script would end it).
          if (PrincessEffect* picture = set_->SpawnPicture(at, {0, 0, 256, 64}, 4, {0, 0, 256, 64})) {
            StartPictureFade(picture, 0x00FFFFFFu, 60);
            picture->flags |= PrincessSprite::kEnded;
          }
          break;
        default: set_->SpawnMeteor(at); break;
      }
    }
  }

  int Frame() {
    Refill();
    set_->Update();
    EffectUpdateAll();
    set_->Draw(global_->drawMgr, &packet_, &shadow_);
    const int packets = global_->drawMgr->PacketCount();
    global_->drawMgr->Flush();
    device_.graphics.FlushQuads();
    return packets;
  }

 private:
  RecordingGraphics device_;
  Global* global_ = nullptr;
  CPrincessZemra* root_ = nullptr;
  princesstest::FakeMapView map_;
  std::unique_ptr<CPrincessEffectSet> set_;
  DrawPacket packet_{};
  DrawPacket shadow_{};
  bool loaded_ = false;
  unsigned next_ = 0;
};

void BM_PrincessEffectFrame(benchmark::State& state) {
  BusyEffectPool pool;
  pool.Refill();
  if (!pool.Ready()) {
    state.SkipWithError("the unit table was refused or the pool did not fill");
    return;
  }
  for (int frame = 0; frame < kWarmUpFrames; ++frame) pool.Frame();
  const benchalloc::Tally tally;
  long packets = 0;
  for (auto _ : state) packets += pool.Frame();
  const auto perFrame = [&state](long total) {
    return static_cast<double>(total) / static_cast<double>(state.iterations());
  };
  state.counters["packets_per_frame"] = perFrame(packets);
  state.counters["allocs_per_frame"] = perFrame(tally.Game());
}
BENCHMARK(BM_PrincessEffectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
