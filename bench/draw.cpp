// Draw manager cost: entering, sorting and handing a full frame of draw packets to the quad list, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "compat/d3d9/Direct3D9.h"
#include "platform/graphics/CWin32Graphics.h"

namespace {

// The managers' start-up banners are not what is measured.
std::unique_ptr<CDrawMgr> QuietManager(CWin32Graphics* graphics) {
  compat::SetLogSink([](std::string_view) {});
  auto manager = std::make_unique<CDrawMgr>(graphics);
  compat::SetLogSink({});
  return manager;
}

enum class Order { kSubmittedInOrder, kRandomKeys, kFewKeys };

// A frame's packets as scenes would make them: most screen sprites, some
// turned, scaled or outlined-free world sprites, across the layers.
std::vector<DrawPacket> MakeFrame(Order order) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> layer(0, 15);
  std::uniform_real_distribution<float> depth(-2000.0f, 2000.0f);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<DrawPacket> packets(CDrawMgr::kMaxPackets);
  for (int i = 0; i < CDrawMgr::kMaxPackets; ++i) {
    DrawPacket& p = packets[i];
    int kind = percent(random) < 70 ? DrawPacket::kScreenSprite : DrawPacket::kWorldSprite;
    int l = layer(random);
    float d = depth(random);
    if (order == Order::kSubmittedInOrder) {
      l = i * 16 / CDrawMgr::kMaxPackets;
      d = static_cast<float>(i % 240);
    } else if (order == Order::kFewKeys) {
      d = static_cast<float>(static_cast<int>(d) % 4);
    }
    DrawPacket::Setup(&p, kind, l, i % 100, 32.0f * (i % 40), 18.0f * (i % 40), d, -16.0f, -16.0f, 32.0f, 32.0f,
                      0.0f, 0.0f, 32.0f, 32.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    int shape = percent(random);
    if (shape < 20) p.rotation = 0.01f * static_cast<float>(shape);
    if (shape >= 90) p.scaleX = p.scaleY = 2.0f;
  }
  return packets;
}

// The draw manager's part of a frame: entering, sorting and handing the
// packets over as quads. The quad list's own drawing is left out of the time.
void EnterAndFlush(benchmark::State& state, Order order) {
  auto packets = MakeFrame(order);
  RecordingGraphics device;
  CWin32Graphics& graphics = device.graphics;
  auto manager = QuietManager(&graphics);
  // One warm-up frame, then the steady state is measured.
  for (DrawPacket& p : packets) manager->EntryPacket(&p);
  manager->Flush();
  graphics.FlushQuads();
  long allocations = 0;
  long quads = 0;
  for (auto _ : state) {
    long before = benchalloc::Count();
    for (DrawPacket& p : packets) manager->EntryPacket(&p);
    manager->Flush();
    allocations += benchalloc::Count() - before;
    quads += graphics.QuadCount();
    state.PauseTiming();
    graphics.FlushQuads();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * CDrawMgr::kMaxPackets);
  state.counters["quads_per_frame"] = static_cast<double>(quads) / static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_FrameInOrder(benchmark::State& state) { EnterAndFlush(state, Order::kSubmittedInOrder); }
void BM_FrameRandomKeys(benchmark::State& state) { EnterAndFlush(state, Order::kRandomKeys); }
void BM_FrameFewKeys(benchmark::State& state) { EnterAndFlush(state, Order::kFewKeys); }
BENCHMARK(BM_FrameInOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRandomKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFewKeys)->Unit(benchmark::kMicrosecond);

// Entering and sorting alone (no quads): the flush without a quad list.
void BM_EnterAndSortOnly(benchmark::State& state) {
  auto packets = MakeFrame(Order::kRandomKeys);
  auto manager = QuietManager(nullptr);  // no texture manager: the packets are dropped after sorting
  for (auto _ : state) {
    for (DrawPacket& p : packets) manager->EntryPacket(&p);
    benchmark::DoNotOptimize(&manager->OrderedPacket(0));
    manager->Flush();
  }
  state.SetItemsProcessed(state.iterations() * CDrawMgr::kMaxPackets);
}
BENCHMARK(BM_EnterAndSortOnly)->Unit(benchmark::kMicrosecond);

// For comparison: keeping the table sorted at every entry (binary search and a
// move of the tail), with the same frame.
void BM_SortedInsertReference(benchmark::State& state) {
  auto packets = MakeFrame(Order::kRandomKeys);
  std::vector<uint32_t> keys;
  for (const DrawPacket& p : packets) keys.push_back(CDrawMgr::SortKey(p.layer, p.depth));
  std::vector<uint32_t> table(CDrawMgr::kMaxPackets);
  for (auto _ : state) {
    int n = 0;
    for (uint32_t key : keys) {
      uint32_t* place = std::upper_bound(table.data(), table.data() + n, key);
      std::memmove(place + 1, place, sizeof(uint32_t) * static_cast<size_t>(table.data() + n - place));
      *place = key;
      ++n;
    }
    benchmark::DoNotOptimize(table.data());
  }
  state.SetItemsProcessed(state.iterations() * CDrawMgr::kMaxPackets);
}
BENCHMARK(BM_SortedInsertReference)->Unit(benchmark::kMicrosecond);

// A frame of persistent drawables: 768 templates submitted each frame.
void BM_DrawTexFrame(benchmark::State& state) {
  RecordingGraphics device;
  CWin32Graphics& graphics = device.graphics;
  auto manager = QuietManager(&graphics);
  std::vector<CDrawTex*> drawables;
  for (int i = 0; i < CDrawMgr::kGroupSlots; ++i) {
    CDrawTex* t = manager->CreateDrawTexEx(i % CDrawMgr::kGroups, 0xE0000000u, i % 100);
    t->SetDestRect(-8, -8, 16, 16);
    t->SetSrcRect(0, 0, 16, 16);
    drawables.push_back(t);
  }
  long allocations = 0;
  for (auto _ : state) {
    long before = benchalloc::Count();
    int i = 0;
    for (CDrawTex* t : drawables) {
      t->DrawAt(static_cast<float>(i), static_cast<float>(i % 720), 1.0f);
      ++i;
    }
    manager->Flush();
    allocations += benchalloc::Count() - before;
    state.PauseTiming();
    graphics.FlushQuads();
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  manager->ReleaseDrawTex(0xE0000000u);
}
BENCHMARK(BM_DrawTexFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
