// The counting heap: block headers, counters, checked frees, out-of-memory, tags and the leak report.
#include <cstdlib>

#include "foundation/Core.h"
#include "foundation/Heap.h"
#include "foundation/Module.h"
#include "foundation/PollFunc.h"
#include "foundation/QueryData.h"
#include "tests/foundation/FoundationFixture.h"
#include "tests/support/Sanitizers.h"

#if HG_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using foundation_test::CaptureLogger;
using foundation_test::Format;
using foundation_test::FoundationTest;
using foundation_test::TestHeap;

using HeapTest = FoundationTest;

// Checks the bookkeeping of ruk::Heap against a test heap whose raw memory comes from malloc.
// Alloc asks for the request plus a 16-byte header, fills the header in and returns the address
// behind it; Free reads that header back to decide whether the block is its own and still live.
// Counters cover live blocks, headers included, and refusals show up as lines in the captured heap
// log. The same heap is the process heap during a test, so objects made with new land on it too.
TEST_F(HeapTest, ZeroBytesYieldNullSilently) {
  ruk::GetHeapLog().SetLevel(ruk::kTrace);
  EXPECT_EQ(heap.Alloc(0, "zero"), nullptr);
  EXPECT_EQ(heap.Count(), 0u);
  EXPECT_EQ(heap.Bytes(), 0u);
  EXPECT_EQ(heap.raw_allocs, 0);
  EXPECT_TRUE(heap_log.lines.empty());
}

TEST_F(HeapTest, BlockCarriesHeaderAndCounts) {
  void* block = heap.Alloc(100, "ruk::Core");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(heap.Count(), 1u);
  // 100 bytes asked for plus the 16 of the header. The header's own size field, checked below,
  // keeps the plain 100.
  EXPECT_EQ(heap.Bytes(), 116u);
  EXPECT_EQ(static_cast<char*>(block), static_cast<char*>(heap.last_raw) + 16);
  // The header is 16 bytes long, so a raw block aligned to 16 stays aligned for the caller.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
  const ruk::BlockHeader* header = ruk::Heap::HeaderOf(block);
  EXPECT_EQ(header->mark, 0x88888888u);
  EXPECT_STREQ(ruk::Heap::TagName(header->tag), "ruk::Core");
  EXPECT_EQ(header->owner, heap.Id());
  EXPECT_EQ(header->size, 100u);
  heap.Free(block);
  EXPECT_EQ(heap.Count(), 0u);
  EXPECT_EQ(heap.Bytes(), 0u);
}

TEST_F(HeapTest, CountersAndPeak) {
  void* first = heap.Alloc(10, "a");
  void* second = heap.Alloc(20, "b");
  heap.Free(first);
  EXPECT_EQ(heap.Count(), 1u);
  EXPECT_EQ(heap.Bytes(), 36u);
  // The peak is in bytes and was reached with both blocks live: 26 + 36 = 62. Freeing does not
  // lower it.
  EXPECT_EQ(heap.Peak(), 62u);
  heap.Free(second);
  EXPECT_EQ(heap.Peak(), 62u);
  heap.Free(nullptr);
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(HeapTest, TraceLinesOfAllocAndFree) {
  ruk::GetHeapLog().SetLevel(ruk::kTrace);
  // Sizes are logged in hexadecimal without a prefix: 30 is the request and 40 the same with the
  // 16-byte header.
  void* block = heap.Alloc(0x30, "Map");
  void* raw = heap.last_raw;
  heap.Free(block);
  ASSERT_EQ(heap_log.lines.size(), 2u);
  EXPECT_EQ(heap_log.lines[0], Format("Heap[%p] alloc: virt=%p~30 real=%p~40 Map\n",
                                      static_cast<void*>(&heap), block, raw));
  EXPECT_EQ(heap_log.lines[1], Format("Heap[%p] free: virt=%p~30 real=%p~40 Map\n",
                                      static_cast<void*>(&heap), block, raw));
}

TEST_F(HeapTest, FreeThroughAnotherHeapChangesNothing) {
  TestHeap other;
  void* block = heap.Alloc(24, "x");
  // The header names the owner by heap id, so the wrong heap can tell. It logs and touches neither
  // counters, raw memory nor header, which is why the right heap can still free the block
  // afterwards.
  other.Free(block);
  ASSERT_EQ(heap_log.lines.size(), 1u);
  EXPECT_EQ(heap_log.lines[0], Format("Heap[%p] %p allocator mismatch on free\n",
                                      static_cast<void*>(&other), block));
  EXPECT_EQ(heap.Count(), 1u);
  EXPECT_EQ(heap.Bytes(), 40u);
  EXPECT_EQ(other.Count(), 0u);
  EXPECT_EQ(other.raw_frees, 0);
  EXPECT_EQ(ruk::Heap::HeaderOf(block)->mark, 0x88888888u);
  heap.Free(block);
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(HeapTest, SecondFreeIsRefused) {
  heap.keep_freed = true;  // the header stays readable after the first free
  void* block = heap.Alloc(8, "x");
  heap.Free(block);
  const ruk::BlockHeader* header = ruk::Heap::HeaderOf(block);
  // Free overwrites the mark and zeroes the other fields before giving the block back; a second
  // Free recognises this mark and stops.
  EXPECT_EQ(header->mark, 0xdeadbeefu);
  EXPECT_EQ(header->tag, 0u);
  EXPECT_EQ(header->owner, 0u);
  EXPECT_EQ(header->size, 0u);
  heap.Free(block);
  ASSERT_EQ(heap_log.lines.size(), 1u);
  EXPECT_EQ(heap_log.lines[0],
            Format("Heap[%p] %p already freed\n", static_cast<void*>(&heap), block));
  // Had the second call gone through, the same raw block would be released twice and the counters
  // would drop below zero.
  EXPECT_EQ(heap.raw_frees, 1);
  EXPECT_EQ(heap.Count(), 0u);
  EXPECT_EQ(heap.Bytes(), 0u);
}

TEST_F(HeapTest, OutOfMemoryWarnsAndLeavesCounters) {
  void* kept = heap.Alloc(4, "x");
  heap.fail_all = true;
  EXPECT_EQ(heap.Alloc(100, "x"), nullptr);
  ASSERT_EQ(heap_log.lines.size(), 1u);
  // The size named is the one asked of the raw allocator, 100 + 16. This line needs no trace level
  // to appear.
  EXPECT_EQ(heap_log.lines[0],
            Format("Heap[%p] cannot allocate 116 bytes\n", static_cast<void*>(&heap)));
  EXPECT_EQ(heap.Count(), 1u);
  EXPECT_EQ(heap.Bytes(), 20u);
  heap.Free(kept);
}

TEST_F(HeapTest, OversizedRequestIsRefused) {
  // Adding the 16-byte header would wrap round to 8 in 32 bits and yield a tiny block for a huge
  // request, so it must be refused before the raw allocator is asked.
  EXPECT_EQ(heap.Alloc(0xFFFFFFF8u, "x"), nullptr);
  EXPECT_EQ(heap.raw_allocs, 0);
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(HeapTest, BaseHeapHasNoRawMemory) {
  ruk::Heap bare;
  // The base class supplies no raw memory; a usable heap has to override RawAlloc.
  EXPECT_EQ(bare.Alloc(8, "x"), nullptr);
  EXPECT_EQ(bare.HeaderOffset(), 0u);
}

// A heap that keeps 16 bytes of its own in front of every header.
class OffsetHeap : public TestHeap {
 public:
  uint32_t HeaderOffset() const override { return 16; }
};

TEST_F(HeapTest, HeaderOffsetIsCountedAndSkipped) {
  OffsetHeap offset;
  void* block = offset.Alloc(10, "x");
  // 16 bytes of the heap's own and 16 of header lie before the block, which makes 42 bytes with
  // the 10 asked for.
  EXPECT_EQ(static_cast<char*>(block), static_cast<char*>(offset.last_raw) + 32);
  EXPECT_EQ(offset.Bytes(), 42u);
  // Free has to step back by the same 32 bytes, because RawFree passes its pointer to std::free.
  offset.Free(block);
  EXPECT_EQ(offset.Bytes(), 0u);
  EXPECT_EQ(offset.raw_frees, 1);
}

TEST_F(HeapTest, LeakReportOnDestruction) {
  std::string expected;
  {
    TestHeap leaking;
    // Built while the heap exists, since its address is part of the line. The total is (8 + 16) +
    // (24 + 16) = 64.
    expected = Format("Heap[%p] leak 64 bytes in 2 instances\n", static_cast<void*>(&leaking));
    EXPECT_NE(leaking.Alloc(8, "a"), nullptr);
    EXPECT_NE(leaking.Alloc(24, "b"), nullptr);
  }
  ASSERT_EQ(heap_log.lines.size(), 1u);
  EXPECT_EQ(heap_log.lines[0], expected);
}

TEST_F(HeapTest, NoReportWithoutLiveBlocks) {
  { TestHeap clean; clean.Free(clean.Alloc(5, "a")); }
  EXPECT_TRUE(heap_log.lines.empty());
}

TEST_F(HeapTest, ObjectsCarryTheirClassTags) {
  auto* core = new ruk::Core;
  auto* module = new ruk::Module;
  auto* message = new ruk::QueryData;
  auto* function = new ruk::PollFuncBase;
  EXPECT_STREQ(ruk::Heap::TagName(ruk::Heap::HeaderOf(core)->tag), "ruk::Core");
  EXPECT_STREQ(ruk::Heap::TagName(ruk::Heap::HeaderOf(module)->tag), "ruk::Module");
  // The tag differs from the class name here: QueryData blocks are tagged as resources, so a
  // search of the heap log has to use that word.
  EXPECT_STREQ(ruk::Heap::TagName(ruk::Heap::HeaderOf(message)->tag), "ruk::Resource");
  EXPECT_STREQ(ruk::Heap::TagName(ruk::Heap::HeaderOf(function)->tag), "ruk::PollFunc");
  // Four objects make four blocks: their constructors take nothing further from the heap.
  EXPECT_EQ(heap.Count(), 4u);
  delete core;
  delete module;
  delete message;
  delete function;
  EXPECT_EQ(heap.Count(), 0u);
}

struct Counted : ruk::Core {
  // Counts constructor runs, so that a test can see whether a failed new still constructed an
  // object.
  Counted() { ++made; }
  static inline int made = 0;
};

TEST_F(HeapTest, FailedObjectAllocationYieldsNullWithoutConstruction) {
  heap.fail_all = true;
  Counted::made = 0;
  Counted* object = new Counted;
  // Unlike the standard new, this one throws nothing. It gives null and skips the constructor, so
  // code that makes these objects has to test the pointer.
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(Counted::made, 0);
}

TEST_F(HeapTest, ProcessHeapChoosesWhereObjectsGo) {
  EXPECT_EQ(&ruk::GetHeap(), &heap);
  ruk::SetHeap(nullptr);
  // Setting null does not leave the process without a heap; it selects the default one.
  EXPECT_EQ(&ruk::GetHeap(), &ruk::GetDefaultHeap());
  ruk::SetHeap(&heap);
}

// Runs without the fixture to see the log's own settings. This holds in any test order because the
// fixture's TearDown puts back the logger and the level.
TEST(HeapLog, IsNamedHeapAndWritesToTheDebugger) {
  EXPECT_STREQ(ruk::GetHeapLog().Name(), "Heap");
  EXPECT_EQ(ruk::GetHeapLog().Level(), -1);
  EXPECT_NE(dynamic_cast<ruk::LoggerVS*>(ruk::GetHeapLog().GetLogger()), nullptr);
}

// The report comes when the process exits, so it has to happen in a child. Blocks already live
// there would change the total of 64, hence the separate exit code 3. The heap log writes to
// standard error, which is the stream the death test matches.
TEST(DefaultHeapDeathTest, ReportsLeaksAtExitOnTheDebuggerOutput) {
  EXPECT_EXIT(
      {
#if HG_ADDRESS_SANITIZER
        __lsan_disable();  // the leak is the point of this child process
#endif
        ruk::DefaultHeap& heap = ruk::GetDefaultHeap();
        if (heap.Count() != 0) std::_Exit(3);
        heap.Alloc(8, "a");
        heap.Alloc(24, "b");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "Heap\\[0x[0-9a-f]+\\] leak 64 bytes in 2 instances");
}

}  // namespace
