// Containers: the capacity policy, default elements for bad indices, lookups, storage tags and out-of-memory.
#include <cstdint>

#include "foundation/Buffer.h"
#include "foundation/Map.h"
#include "foundation/PollFunc.h"
#include "foundation/Set.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;

using ContainerTest = FoundationTest;

// Checks how the ruk containers size, search and release their storage. The capacity rule is
// tested first as a plain function, then through Buffer, whose blocks come from the fixture's
// heap; its allocation counter and failure switch show when storage moves and what survives if it
// cannot. Map and Set are checked for lookups, misses and tags. Containers are locals of the test
// body, so they are gone before the fixture's TearDown demands an empty heap.
TEST(BufferCapacity, Policy) {
  const struct {
    int wanted, capacity, expected;
  } cases[] = {
      {0, 0, 0},     {1, 0, 16},    {16, 0, 16},   {17, 16, 32},  {33, 32, 48},  {20, 0, 32},
      {100, 48, 112}, {32, 48, 32},  {24, 48, 24},  {25, 48, 25},  {16, 32, 16},  {3, 32, 16},
      {0, 16, 0},    {-1, 16, 0},   {16, 16, 16},  {21, 48, 24},  {40, 100, 50},
  };
  // Growing rounds up to a multiple of 16: 100 gives 112. A request below the current capacity
  // gives the larger of the request and half the capacity, but at least 16: from 48, 25 stays 25
  // and 21 becomes 24, while 3 from 32 gives 16. Zero or less gives no storage at all.
  for (const auto& c : cases) {
    EXPECT_EQ(ruk::BufferCapacity(c.wanted, c.capacity, 16, 16), c.expected)
        << "wanted " << c.wanted << " from " << c.capacity;
  }
  // Small growth steps double small requests.
  EXPECT_EQ(ruk::BufferCapacity(3, 0, 2, 8), 6);
  // The smaller of twice the request and the request rounded up to 8 wins: 7 gives 8 rather than
  // 14, and 9 gives 16 rather than 18, whereas 3 above gave 6 rather than 8.
  EXPECT_EQ(ruk::BufferCapacity(7, 0, 2, 8), 8);
  EXPECT_EQ(ruk::BufferCapacity(9, 0, 2, 8), 16);
}

TEST_F(ContainerTest, GrowthAndShrinkOfABuffer) {
  ruk::Buffer<int> buffer;
  for (int i = 0; i < 16; ++i) buffer.Add(i);
  EXPECT_EQ(buffer.Capacity(), 16);
  // The first add takes room for 16, so the other fifteen cause no allocation.
  EXPECT_EQ(heap.raw_allocs, 1);
  buffer.Add(16);
  EXPECT_EQ(buffer.Capacity(), 32);
  for (int i = 17; i < 32; ++i) buffer.Add(i);
  EXPECT_EQ(buffer.Capacity(), 32);  // filling never shrinks
  EXPECT_EQ(heap.raw_allocs, 2);
  buffer.Add(32);
  EXPECT_EQ(buffer.Capacity(), 48);
  EXPECT_EQ(buffer.Count(), 33);

  // 32 elements are left of 33, which is the point where the capacity of 48 can drop to 32. The
  // rest move down one place, so index 31 now holds 32.
  buffer.Remove(0);
  EXPECT_EQ(buffer.Capacity(), 32);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[31], 32);
  while (buffer.Count() > 16) buffer.Remove(buffer.Count() - 1);
  EXPECT_EQ(buffer.Capacity(), 16);
  while (buffer.Count() > 0) buffer.Remove(0);
  // An empty buffer holds no block, not even one of the minimum capacity, so Data() is null here.
  EXPECT_EQ(buffer.Capacity(), 0);
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(heap.Count(), 0u);
}

TEST_F(ContainerTest, RemoveKeepsOrder) {
  ruk::Buffer<int> buffer;
  for (int i = 0; i < 5; ++i) buffer.Add(i * 10);
  EXPECT_TRUE(buffer.Remove(2));
  const int expected[] = {0, 10, 30, 40};
  ASSERT_EQ(buffer.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[i], expected[i]);
}

TEST_F(ContainerTest, RemoveOfABadIndexOnlyTraces) {
  ruk::Buffer<int> buffer;
  buffer.Add(1);
  buffer.Add(2);
  // At the default level these trace lines would be dropped and the log would stay empty.
  buffer.SetLevel(ruk::kTrace);
  EXPECT_FALSE(buffer.Remove(-1));
  EXPECT_FALSE(buffer.Remove(2));
  ASSERT_EQ(log.lines.size(), 2u);
  // The line shows the count before and the count a removal would have left, 2 => 1, although the
  // index is refused and both elements stay.
  EXPECT_TRUE(log.lines[0].ends_with(std::string("{").append(foundation_test::Format("%p", static_cast<void*>(&buffer))) +
                                     ".Buffer}: Remove(-1) 2 => 1\n"));
  EXPECT_TRUE(log.lines[1].ends_with("Remove(2) 2 => 1\n"));
  EXPECT_EQ(buffer.Count(), 2);
  EXPECT_EQ(buffer[1], 2);
}

TEST_F(ContainerTest, ClearFreesTheStorage) {
  // Clearing is run at both levels because the log differs between them, while the end state must
  // be the same.
  for (bool traced : {false, true}) {
    ruk::Buffer<int> buffer;
    if (traced) buffer.SetLevel(ruk::kTrace);
    for (int i = 0; i < 40; ++i) buffer.Add(i);
    // Drops whatever the adds logged, so that the search below sees just the lines of Clear().
    log.lines.clear();
    buffer.Clear();
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_EQ(buffer.Capacity(), 0);
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(heap.Count(), 0u);
    // Traced, the log shows every element leaving.
    EXPECT_EQ(log.Has("Remove(0) 1 => 0\n"), traced);
  }
}

TEST_F(ContainerTest, BadIndexReadsTheDefaultElement) {
  ruk::Buffer<int> buffer;
  buffer.SetDefault(-7);
  for (int i = 1; i <= 3; ++i) buffer.Add(i);
  EXPECT_EQ(buffer[5], -7);
  EXPECT_EQ(buffer[-1], -7);
  // Index 3 equals the count and is the first one past the end, the edge of the range check.
  EXPECT_EQ(buffer[3], -7);
  // A write through a bad index cannot change the default.
  buffer.At(9) = 99;
  EXPECT_EQ(buffer[9], -7);
  buffer.At(1) = 20;
  EXPECT_EQ(buffer[1], 20);
}

TEST_F(ContainerTest, AddingAnOwnElementWhileGrowing) {
  ruk::Buffer<int> buffer;
  for (int i = 0; i < 16; ++i) buffer.Add(100 + i);
  buffer.Add(buffer[0]);  // the storage moves during this call
  // Sixteen elements fill the first block, so the seventeenth add has to reallocate. The value
  // must still be the 100 that was stored before the move.
  EXPECT_EQ(buffer[16], 100);
}

TEST_F(ContainerTest, FailedGrowthAddsNothing) {
  ruk::Buffer<int> buffer;
  for (int i = 0; i < 16; ++i) buffer.Add(i);
  heap.fail_all = true;
  // The seventeenth element needs a larger block. Without one, Add reports false and the buffer
  // stays as it was.
  EXPECT_FALSE(buffer.Add(16));
  EXPECT_EQ(buffer.Count(), 16);
  EXPECT_EQ(buffer.Capacity(), 16);
  EXPECT_EQ(buffer[15], 15);
  // Shrinking without memory keeps the larger storage and the elements.
  heap.fail_all = false;
  for (int i = 16; i < 40; ++i) buffer.Add(i);
  heap.fail_all = true;
  // The removal succeeds even though no smaller block can be had: 39 elements simply stay in the
  // room for 48.
  EXPECT_TRUE(buffer.Remove(0));
  EXPECT_EQ(buffer.Count(), 39);
  EXPECT_EQ(buffer.Capacity(), 48);
  EXPECT_EQ(buffer[38], 39);
  heap.fail_all = false;
}

TEST_F(ContainerTest, StorageIsTaggedWithTheContainerName) {
  ruk::Map<int, int> map;
  ruk::Set<int> set;
  ruk::Buffer<int> buffer;
  map.Add(1, 2);
  set.Add(3);
  buffer.Add(4);
  // Data() is the start of a heap block, so the header in front of it can be read for its tag.
  EXPECT_STREQ(ruk::Heap::TagName(ruk::Heap::HeaderOf(map.Data())->tag), "Map");
  EXPECT_STREQ(ruk::Heap::TagName(ruk::Heap::HeaderOf(set.Data())->tag), "Set");
  EXPECT_STREQ(ruk::Heap::TagName(ruk::Heap::HeaderOf(buffer.Data())->tag), "Buffer");

  // Tracing starts here, after the first adds, so the captured lines come from the map alone.
  // Going from 1 to 21 entries passes 16 and forces at least one move of its storage.
  ruk::GetHeapLog().SetLevel(ruk::kTrace);
  for (int i = 0; i < 20; ++i) map.Add(i, i);
  ASSERT_FALSE(heap_log.lines.empty());
  for (const auto& line : heap_log.lines) EXPECT_TRUE(line.ends_with(" Map\n")) << line;
}

TEST_F(ContainerTest, MapLookups) {
  ruk::Map<int, ruk::PollFuncBase*> functions;
  // A miss returns the value half of the default entry, so this default makes unknown keys read as
  // a null function.
  functions.SetDefault({-1, nullptr});
  EXPECT_EQ(functions.Find(1), nullptr);
  EXPECT_EQ(functions.IndexOf(1), -1);

  ruk::Map<int, int> map;
  map.SetDefault({0, -5});
  map.Add(7, 70);
  map.Add(8, 80);
  // Adding a key that is already there does not replace it: lookups go on finding the first entry,
  // 70 at index 0.
  map.Add(7, 71);
  EXPECT_EQ(map.Find(7), 70);
  EXPECT_EQ(map.IndexOf(7), 0);
  EXPECT_EQ(map.IndexOf(8), 1);
  EXPECT_EQ(map.Find(9), -5);
  // On a hit Find gives access to the stored value itself, so the assignment lasts.
  map.Find(8) = 81;
  EXPECT_EQ(map.Find(8), 81);
  map.Find(9) = 90;  // a miss writes into a scratch copy only
  EXPECT_EQ(map.Find(9), -5);
  const auto& constant = map;
  EXPECT_EQ(constant.Find(9), -5);
}

// A 64-bit identity compared as a whole, as peers are named.
struct PeerKey {
  uint64_t value;
  // The containers compare keys and values with ==, which a struct has to provide; the defaulted
  // one compares the whole value.
  bool operator==(const PeerKey&) const = default;
};

TEST_F(ContainerTest, MapByWholeValueKeys) {
  ruk::Map<int, PeerKey> slots;
  slots.SetDefault({-1, {0}});
  slots.Add(0, {0x0110000100000001ull});
  slots.Add(1, {0x0110000100000002ull});
  EXPECT_EQ(slots.FindByValue({0x0110000100000002ull}).key, 1);
  // This value differs from slot 1 in its top 16 bits only. Comparing a truncated identity would
  // wrongly match.
  EXPECT_EQ(slots.FindByValue({0x0000000100000002ull}).key, -1);
  ruk::Map<PeerKey, int> by_peer;
  by_peer.Add({5}, 50);
  EXPECT_EQ(by_peer.Find({5}), 50);
  EXPECT_EQ(by_peer.IndexOf({6}), -1);
}

TEST_F(ContainerTest, SetSearch) {
  ruk::Set<const void*> set;
  int a = 0, b = 0;
  set.Add(&a);
  set.Add(&b);
  // Elements are compared as pointers, and their index is the order of adding.
  EXPECT_EQ(set.IndexOf(&b), 1);
  EXPECT_TRUE(set.Contains(&a));
  set.Remove(0);
  EXPECT_FALSE(set.Contains(&a));
  EXPECT_STREQ(set.Name(), "Set");
}

TEST_F(ContainerTest, NamesAndLevels) {
  ruk::ConstArray<int> view;
  ruk::Array<int> array;
  ruk::Buffer<int> buffer;
  ruk::Map<int, int> map;
  EXPECT_STREQ(view.Name(), "ConstArray");
  EXPECT_STREQ(array.Name(), "Array");
  EXPECT_STREQ(buffer.Name(), "Buffer");
  EXPECT_STREQ(map.Name(), "Map");
  EXPECT_EQ(map.Level(), ruk::kInfo);
  // These two values are the 16 and 16 given to the capacity rule in the first test.
  EXPECT_EQ(buffer.MinimumCapacity(), 16);
  EXPECT_EQ(buffer.GrowthStep(), 16);
}

}  // namespace
