// Cost of the counting heap against the C allocator, and of the containers' inserts and linear lookups.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/Buffer.h"
#include "foundation/Heap.h"
#include "foundation/Map.h"
#include "foundation/Set.h"

namespace {

// Times the ruk heap and containers in small loops whose size comes from the benchmark argument.
// The heap loops come in pairs, one on ruk::Heap and one on malloc and free with the same block
// sizes, so their difference is the price of the counting. The insert loops build a container anew
// in each iteration, so growth and release are part of the time. The lookup loops fill the
// container before timing starts and then do one lookup per iteration, with ScatteredKeys
// supplying the order. DoNotOptimize keeps results alive that the compiler could otherwise drop.
constexpr int kBatch = 1024;

// One block lives at a time, so this is the shortest path through Alloc and Free;
// BM_CountingHeapBatch covers many live blocks.
void BM_CountingHeapAllocFree(benchmark::State& state) {
  ruk::Heap& heap = ruk::GetDefaultHeap();
  const auto size = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    void* block = heap.Alloc(size, "bench");
    benchmark::DoNotOptimize(block);
    heap.Free(block);
  }
}
BENCHMARK(BM_CountingHeapAllocFree)->Arg(16)->Arg(256)->Arg(4096);

void BM_MallocFree(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* block = std::malloc(size);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(256)->Arg(4096);

// A batch of live blocks, freed in allocation order: the headers and counters under load.
void BM_CountingHeapBatch(benchmark::State& state) {
  ruk::Heap& heap = ruk::GetDefaultHeap();
  const auto size = static_cast<uint32_t>(state.range(0));
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    // The frees start only once 1,024 blocks are live, and the oldest goes first.
    for (auto& block : blocks) block = heap.Alloc(size, "bench");
    for (void* block : blocks) heap.Free(block);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_CountingHeapBatch)->Arg(16)->Arg(256);

void BM_MallocBatch(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (auto& block : blocks) {
      block = std::malloc(size);
      // Without this the compiler may remove a malloc whose block is only freed again.
      benchmark::DoNotOptimize(block);
    }
    for (void* block : blocks) std::free(block);
  }
  // Counts blocks, not iterations, so the rate reads as alloc and free pairs per second and
  // compares with BM_CountingHeapBatch.
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocBatch)->Arg(16)->Arg(256);

// Filling a container of n elements from empty, then letting it go.
void BM_BufferAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ruk::Buffer<int> buffer;
    for (int i = 0; i < n; ++i) buffer.Add(i);
    benchmark::DoNotOptimize(buffer.Data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BufferAdd)->Arg(16)->Arg(1024)->Arg(65536);

// Keys run from 1 to n without repeats, so each Add brings a new key.
void BM_MapAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ruk::Map<uint32_t, void*> map;
    for (int i = 0; i < n; ++i) map.Add(static_cast<uint32_t>(i + 1), nullptr);
    benchmark::DoNotOptimize(map.Data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MapAdd)->Arg(16)->Arg(1024)->Arg(65536);

void BM_SetAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The set holds addresses of these slots; they are distinct, and the vector is not resized while
  // the set uses them.
  std::vector<int> slots(n);
  for (auto _ : state) {
    ruk::Set<int*> set;
    for (int i = 0; i < n; ++i) set.Add(&slots[i]);
    benchmark::DoNotOptimize(set.Data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SetAdd)->Arg(16)->Arg(1024)->Arg(65536);

// Keys looked up in a scattered order over the whole map, every one present.
std::vector<uint32_t> ScatteredKeys(int n) {
  // Keys fall in 1..n and may repeat. The multiplication wraps at 32 bits, and the low 8 bits are
  // shifted out before the remainder is taken. With n = 16 the first step gives x = 2644521496, x
  // >> 8 = 10330162, remainder 2, so key 3.
  std::vector<uint32_t> keys(n);
  uint32_t x = 12345;
  for (auto& key : keys) {
    x = x * 214013u + 2531011u;
    key = (x >> 8) % static_cast<uint32_t>(n) + 1;
  }
  return keys;
}

void BM_MapFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ruk::Map<uint32_t, void*> map;
  // The map's own address serves as a handy non-null value; it is not followed here.
  for (int i = 0; i < n; ++i) map.Add(static_cast<uint32_t>(i + 1), &map);
  const std::vector<uint32_t> keys = ScatteredKeys(n);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.Find(keys[next]));
    // Starts over after n lookups; a compare costs less in the timed loop than a remainder would.
    if (++next == keys.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapFind)->Arg(16)->Arg(1024)->Arg(65536);

void BM_MapFindMissing(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ruk::Map<uint32_t, void*> map;
  for (int i = 0; i < n; ++i) map.Add(static_cast<uint32_t>(i + 1), &map);
  // Keys start at 1, so 0 is absent and a linear search has to pass all n entries before it gives
  // up.
  for (auto _ : state) benchmark::DoNotOptimize(map.IndexOf(0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapFindMissing)->Arg(16)->Arg(1024)->Arg(65536);

void BM_SetIndexOf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<int> slots(n);
  ruk::Set<int*> set;
  for (int i = 0; i < n; ++i) set.Add(&slots[i]);
  const std::vector<uint32_t> keys = ScatteredKeys(n);
  size_t next = 0;
  for (auto _ : state) {
    // Keys start at 1 and slots at 0, hence the minus one; each address looked up was added above.
    benchmark::DoNotOptimize(set.IndexOf(&slots[keys[next] - 1]));
    if (++next == keys.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIndexOf)->Arg(16)->Arg(1024)->Arg(65536);

// Walks the keys just as BM_MapFind and BM_SetIndexOf do, but reads by position, so it shows how
// much of their time is the search itself.
void BM_BufferIndex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ruk::Buffer<int> buffer;
  for (int i = 0; i < n; ++i) buffer.Add(i);
  const std::vector<uint32_t> keys = ScatteredKeys(n);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(buffer[static_cast<int>(keys[next] - 1)]);
    if (++next == keys.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BufferIndex)->Arg(16)->Arg(1024)->Arg(65536);

}  // namespace
