// Byte readers and writers: little-endian values read into the top of a 64-bit result, appends and their growth.
#include <vector>

#include "foundation/BytesReader.h"
#include "foundation/BytesWriter.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;

using BytesTest = FoundationTest;

// Round-trips bytes through a BytesWriter and a BytesReader built on it. A test fills the writer
// first, then hands its address to a reader, which starts at position 0 and moves on by the bytes
// it really got. Read(n) packs its result towards the top, as if each byte entered at bits 56-63
// and pushed the earlier ones down by eight, while the typed reads give back the plain value
// written. Writer storage comes from the fixture's heap, so a test can make growth fail.
TEST_F(BytesTest, ReadsLittleEndianIntoTheTopBytes) {
  const struct {
    std::vector<unsigned char> bytes;
    int n;
    uint64_t value;
    int position;
  } cases[] = {
      {{1, 2, 3, 4}, 4, 0x0403020100000000ull, 4},
      {{1, 2, 3, 4, 5, 6, 7, 8}, 8, 0x0807060504030201ull, 8},
      {{0x7F}, 1, 0x7F00000000000000ull, 1},
      {{1, 2}, 4, 0x0201000000000000ull, 2},  // short: the two bytes, 16 bits up in bits 32-63
      {{1, 2, 3}, 0, 0, 0},
      {{}, 4, 0, 0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 0x0908070605040302ull, 9},  // only the last eight stay
      {{0xFF, 0x80}, 2, 0x80FF000000000000ull, 2},
  };
  for (const auto& c : cases) {
    ruk::BytesWriter writer;
    writer.Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
    ruk::BytesReader reader(&writer);
    EXPECT_EQ(reader.Read(c.n), c.value) << "case of " << c.bytes.size() << " bytes, n " << c.n;
    EXPECT_EQ(reader.Position(), c.position);
  }
}

TEST_F(BytesTest, FourBytesAsTheUpperWord) {
  const unsigned char bytes[] = {1, 2, 3, 4};
  ruk::BytesWriter writer;
  writer.Write(bytes, 4);
  ruk::BytesReader reader(&writer);
  // The four bytes land in bits 32-63, so a caller who wants a 32-bit number has to shift the
  // result down by 32.
  const uint64_t value = reader.Read(4);
  EXPECT_EQ(value >> 32, 0x04030201u);
  EXPECT_EQ(value & 0xFFFFFFFFu, 0u);
}

TEST_F(BytesTest, ReaderWithoutSourceReadsZero) {
  ruk::BytesReader reader;
  EXPECT_EQ(reader.Read(8), 0u);
  EXPECT_EQ(reader.Position(), 0);
  EXPECT_EQ(reader.Remaining(), 0);
  EXPECT_STREQ(reader.Name(), "Core");
}

TEST_F(BytesTest, ValuesRoundTrip) {
  ruk::BytesWriter writer;
  writer.WriteU8(0x03);
  writer.WriteU64(0x0110000100ABCDEFull);
  writer.WriteU32(0xDEADBEEFu);
  // One byte, eight and four make 13. The 64-bit value therefore starts at index 1, and index 12
  // holds the top byte of the 32-bit one.
  ASSERT_EQ(writer.Count(), 13);
  EXPECT_EQ(static_cast<unsigned char>(writer[1]), 0xEF);  // low byte first
  EXPECT_EQ(static_cast<unsigned char>(writer[12]), 0xDE);
  ruk::BytesReader reader(&writer);
  EXPECT_EQ(reader.ReadU8(), 0x03);
  EXPECT_EQ(reader.ReadU64(), 0x0110000100ABCDEFull);
  EXPECT_EQ(reader.Remaining(), 4);
  EXPECT_EQ(reader.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(reader.Remaining(), 0);
  // Reading past the end gives zero and reports no error; Remaining() is what tells the two apart.
  EXPECT_EQ(reader.ReadU32(), 0u);
}

TEST_F(BytesTest, WriterGrowth) {
  const char twenty[20] = {};
  ruk::BytesWriter writer;
  EXPECT_TRUE(writer.Write(twenty, 20));
  EXPECT_EQ(writer.Count(), 20);
  // 20 bytes do not fit the smallest capacity of 16, so the next multiple of 16 is taken.
  EXPECT_EQ(writer.Capacity(), 32);
  EXPECT_STREQ(writer.Name(), "Buffer");
  EXPECT_EQ(writer.Level(), ruk::kInfo);
  // A null source or a length of zero counts as success and leaves the count alone.
  EXPECT_TRUE(writer.Write(nullptr, 5));
  EXPECT_TRUE(writer.Write(twenty, 0));
  EXPECT_EQ(writer.Count(), 20);
}

TEST_F(BytesTest, WriterWithoutMemoryAppendsNothing) {
  const char bytes[40] = {1};
  ruk::BytesWriter writer;
  writer.Write(bytes, 10);
  heap.fail_all = true;
  // 10 bytes fit in 16, but 50 need a new block, which the heap now refuses. The append is all or
  // nothing: the old bytes and count stay.
  EXPECT_FALSE(writer.Write(bytes, 40));
  EXPECT_EQ(writer.Count(), 10);
  EXPECT_EQ(writer[0], 1);
  heap.fail_all = false;
}

}  // namespace
