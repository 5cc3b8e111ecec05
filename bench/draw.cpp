// Draw manager cost: entering, sorting and flushing a full frame of draw packets, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/AllocationCount.h"
#include "compat/Log.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/draw/QuadSink.h"

namespace {

// The managers' start-up banners are not what is measured.
std::unique_ptr<CDrawMgr> QuietManager(QuadSink* sink) {
  compat::SetLogSink([](std::string_view) {});
  auto manager = std::make_unique<CDrawMgr>(sink);
  compat::SetLogSink({});
  return manager;
}

// A stand-in for the quad list: 4,096 quads a frame, each with its four
// vertices written and moved as the list would.
class CountingQuadSink : public QuadSink {
 public:
  struct Quad {
    float x[4], y[4];
    uint32_t colour[4];
    int32_t texture;
    int blend;
    bool camera;
  };
  static constexpr int kCapacity = 4096;

  bool ClassicGraphics() const override { return false; }
  int AddQuad(float x, float y, float w, float h, float, uint32_t colour, float, float, float, float, int32_t texture,
              bool) override {
    if (count_ >= kCapacity) return -1;
    Quad& q = quads_[count_];
    q = {{x, x, x + w, x + w}, {y, y + h, y, y + h}, {colour, colour, colour, colour}, texture, 0, true};
    return count_++;
  }
  void RotateQuad(int index, float px, float py, float angle) override {
    RotateQuadCosSin(index, px, py, std::cos(angle), std::sin(angle));
  }
  void RotateQuadCosSin(int index, float px, float py, float c, float s) override {
    Quad& q = quads_[index];
    for (int v = 0; v < 4; ++v) {
      float dx = q.x[v] - px;
      float dy = q.y[v] - py;
      q.x[v] = px + dx * c + dy * s;
      q.y[v] = py - dx * s + dy * c;
    }
  }
  void ScaleQuad(int index, float px, float py, float sx, float sy) override {
    Quad& q = quads_[index];
    for (int v = 0; v < 4; ++v) {
      q.x[v] = px + (q.x[v] - px) * sx;
      q.y[v] = py + (q.y[v] - py) * sy;
    }
  }
  void SetQuadColours(int index, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) override {
    Quad& q = quads_[index];
    q.colour[0] = tl, q.colour[1] = bl, q.colour[2] = tr, q.colour[3] = br;
  }
  void SetQuadBlend(int index, int mode) override { quads_[index].blend = mode; }
  void SetQuadCamera(int index, bool on) override { quads_[index].camera = on; }

  // The end of the frame: the list is drawn and emptied.
  int Drain() {
    int n = count_;
    benchmark::DoNotOptimize(quads_.get());
    count_ = 0;
    return n;
  }

 private:
  std::unique_ptr<Quad[]> quads_{new Quad[kCapacity]};
  int count_ = 0;
};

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

void EnterAndFlush(benchmark::State& state, Order order) {
  auto packets = MakeFrame(order);
  CountingQuadSink sink;
  auto manager = QuietManager(&sink);
  // One warm-up frame, then the steady state is measured.
  for (DrawPacket& p : packets) manager->EntryPacket(&p);
  manager->Flush();
  sink.Drain();
  long before = benchalloc::Count();
  long quads = 0;
  for (auto _ : state) {
    for (DrawPacket& p : packets) manager->EntryPacket(&p);
    manager->Flush();
    quads += sink.Drain();
  }
  long allocations = benchalloc::Count() - before;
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
  auto manager = QuietManager(nullptr);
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
  CountingQuadSink sink;
  auto manager = QuietManager(&sink);
  std::vector<CDrawTex*> drawables;
  for (int i = 0; i < CDrawMgr::kGroupSlots; ++i) {
    CDrawTex* t = manager->CreateDrawTexEx(i % CDrawMgr::kGroups, 0xE0000000u, i % 100);
    t->SetDestRect(-8, -8, 16, 16);
    t->SetSrcRect(0, 0, 16, 16);
    drawables.push_back(t);
  }
  long before = benchalloc::Count();
  for (auto _ : state) {
    int i = 0;
    for (CDrawTex* t : drawables) {
      t->DrawAt(static_cast<float>(i), static_cast<float>(i % 720), 1.0f);
      ++i;
    }
    manager->Flush();
    sink.Drain();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(benchalloc::Count() - before) / static_cast<double>(state.iterations());
  manager->ReleaseDrawTex(0xE0000000u);
}
BENCHMARK(BM_DrawTexFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
