// The checksums: the IEEE CRC-32 and the sign-extending name hash against a bit-by-bit reference.
#include "runtime/util/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The register fed bit by bit, each byte optionally sign-extended first.
uint32_t ReferenceCrc(const std::string& bytes, bool signExtend) {
  // The register starts with all bits set and is inverted at the end, so empty input gives 0.
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    // Going through signed char gives the same result whether plain char is signed or not. The
    // byte 0x82 becomes 0xFFFFFF82 and so flips the upper 24 bits of the register as well.
    crc ^= signExtend ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))
                      : static_cast<uint8_t>(c);
    // The bits go through lowest first, and the polynomial is applied when a set bit is shifted
    // out.
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

TEST(Crc32, KnownIeeeValues) {
  // The nine digits are the usual check input for this CRC.
  EXPECT_EQ(CalcCrc32Tab("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(CalcCrc32Tab("abc", 3), 0x352441C2u);
  EXPECT_EQ(CalcCrc32String("abc"), 0x352441C2u);
  static_assert(CalcCrc32String("abc") == 0x352441C2u, "the name hash works at compile time");
}

TEST(Crc32, NullAndEmptyGiveZero) {
  // A null pointer must give 0 without a read, even with a length of 10.
  EXPECT_EQ(CalcCrc32(nullptr, 10), 0u);
  EXPECT_EQ(CalcCrc32Tab(nullptr, 10), 0u);
  EXPECT_EQ(CalcCrc32String(nullptr), 0u);
  EXPECT_EQ(CalcCrc32String(""), 0u);
}

TEST(Crc32, AsciiNamesHashToTheirIeeeValue) {
  // The fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int n = 0; n < 200; ++n) {
    std::string name(1 + random() % 40, ' ');
    // Stays within 1 to 127: a zero byte would end the name early for the string version, and from
    // 0x80 on the two hashes differ.
    for (char& c : name) c = static_cast<char>(1 + random() % 127);
    ASSERT_EQ(CalcCrc32String(name.c_str()), CalcCrc32Tab(name.data(), name.size())) << name;
    ASSERT_EQ(CalcCrc32(name.data(), name.size()), ReferenceCrc(name, true));
  }
}

TEST(Crc32, HighBytesAreSignExtended) {
  // Shift-JIS names carry bytes of 0x80 and above.
  const std::vector<std::string> names = {"\x82\xA0", "BGM_\x83\x76", "\xFF", std::string("a\x80z")};
  for (const std::string& name : names) {
    uint32_t hash = CalcCrc32String(name.c_str());
    EXPECT_EQ(hash, ReferenceCrc(name, true)) << name;
    EXPECT_NE(hash, CalcCrc32Tab(name.data(), name.size())) << name;
    EXPECT_EQ(CalcCrc32Tab(name.data(), name.size()), ReferenceCrc(name, false)) << name;
  }
}

TEST(Crc32, ZeroBlockChecksum) {
  std::vector<uint8_t> zeros(18112, 0);
  std::string asText(zeros.begin(), zeros.end());
  // A zero byte stays zero when extended, so both checksums agree. The length is passed in, so the
  // zeros don't end the input.
  EXPECT_EQ(CalcCrc32(zeros.data(), zeros.size()), ReferenceCrc(asText, true));
  EXPECT_EQ(CalcCrc32(zeros.data(), zeros.size()), CalcCrc32Tab(zeros.data(), zeros.size()));
}

}  // namespace
