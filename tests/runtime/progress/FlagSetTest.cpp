// The 720-flag set: bit layout, whole-set operations, mask tables and the refusal of bit numbers outside it.
#include "runtime/progress/FlagSet.h"

#include <gtest/gtest.h>

#include <array>

#include "tools/writers/LogCapture.h"

namespace {

// Sets, tests, copies and masks numbered flags, then checks the results both through Test and in
// the raw bytes. Bit n lives in byte n / 8 at position n % 8, lowest bit first, and every
// operation works on that layout. Merge adds a table's bits to a set, while MaskCopy replaces the
// destination with the source bits that the table lets through.
TEST(FlagSet, BitLayout) {
  FlagSet flags;
  EXPECT_TRUE(flags.IsEmpty());
  EXPECT_TRUE(flags.Set(700, 1));
  // 700 = 87 * 8 + 4, so byte 87 holds 1 << 4 = 0x10.
  EXPECT_EQ(flags.bytes[87], 0x10);
  EXPECT_TRUE(flags.Test(700));
  EXPECT_FALSE(flags.IsEmpty());
  flags.Set(0, 1);
  flags.Set(719, 1);
  EXPECT_EQ(flags.bytes[0], 0x01);
  EXPECT_EQ(flags.bytes[89], 0x80);
  flags.Set(700, 2);  // anything but 1 clears
  EXPECT_FALSE(flags.Test(700));
}

TEST(FlagSet, WholeSetOperations) {
  FlagSet a;
  FlagSet b;
  a.SetAll();
  EXPECT_TRUE(a.Test(719));
  FlagSet::Copy(a, &b);
  EXPECT_TRUE(a.Equals(b));
  b.Set(3, 0);
  EXPECT_FALSE(a.Equals(b));
  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(FlagSet, MasksAgainstTables) {
  std::array<uint8_t, FlagSet::kBytes> ones;
  ones.fill(0xFF);
  std::array<uint8_t, FlagSet::kBytes> rows{};
  rows[6] = 0x0F;  // the second row of six bytes
  FlagSet flags;
  flags.Set(5, 1);
  flags.Merge(ones);
  for (int bit = 0; bit < FlagSet::kFlags; ++bit) ASSERT_TRUE(flags.Test(bit)) << bit;

  FlagSet source;
  source.Set(1, 1);
  source.Set(48, 1);
  source.Set(52, 1);
  FlagSet copy;
  FlagSet::MaskCopy(&copy, source, ones);
  EXPECT_TRUE(copy.Equals(source));
  // Byte 6 starts at bit 48 and 0x0F passes bits 48 to 51, so 48 survives and 52 does not. Bit 1,
  // left from the copy before, is overwritten.
  FlagSet::MaskCopy(&copy, source, rows);
  EXPECT_FALSE(copy.Test(1));
  EXPECT_TRUE(copy.Test(48));
  EXPECT_FALSE(copy.Test(52));
}

TEST(FlagSet, BitNumbersOutsideTheSetAreRefused) {
  hgtools::LogCapture log;
  FlagSet flags;
  flags.SetAll();
  for (int bit : {-1, 720, 100000}) EXPECT_FALSE(flags.Test(bit)) << bit;
  // Reading outside the set is silent; only the refused writes below are logged, one line each.
  EXPECT_TRUE((log.Count() == 0));
  FlagSet before = flags;
  flags.Clear();
  FlagSet::Copy(before, &flags);
  for (int bit : {-1, 720, 2147483647}) EXPECT_FALSE(flags.Set(bit, 0)) << bit;
  EXPECT_TRUE(flags.Equals(before));
  EXPECT_EQ(log.Count(), 3u);
}

}  // namespace
