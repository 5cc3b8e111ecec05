// The sandboxes' tests' reference save blocks: bytes poked by offset and the all-open block built from a start block without the code under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/save/SaveData.h"

namespace allopenreference {

using Block = std::vector<uint8_t>;

// The checked access throws std::out_of_range for a wrong offset instead of writing past the
// block.
inline void Put8(Block& b, size_t at, uint8_t v) { b.at(at) = v; }
// Low byte first: 9999 is 0x270F, so 0x0F goes to the offset and 0x27 to the one after it.
inline void Put16(Block& b, size_t at, uint16_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
inline void Put32(Block& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t Get32(const Block& b, size_t at) {
  uint32_t v = 0;
  // Widened before the shift, since a byte promoted to int could run into the sign bit when moved
  // up by 24.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b.at(at + static_cast<size_t>(i))) << (8 * i);
  return v;
}
inline void Bit(Block& b, size_t base, int bit, bool on = true) {
  // Bit 84 lies in byte 84 / 8 = 10 after the base, with the mask 1 << 4 = 0x10; the other bits of
  // that byte stay as they are.
  uint8_t& byte = b.at(base + static_cast<size_t>(bit / 8));
  const auto mask = static_cast<uint8_t>(1u << (bit % 8));
  byte = on ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

inline Block BytesOf(const SaveData& save) { return Block(save.Bytes(), save.Bytes() + SaveData::kSize); }
inline std::unique_ptr<SaveData> SaveOf(const Block& bytes) {
  auto save = std::make_unique<SaveData>();
  // Copies kSize bytes without a check, so the block must be at least that long.
  std::memcpy(save->Bytes(), bytes.data(), SaveData::kSize);
  return save;
}

// The first differing offset, for a readable failure.
inline ::testing::AssertionResult SameBlock(const Block& expected, const Block& actual) {
  if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != actual[i]) {
      return ::testing::AssertionFailure() << "first difference at offset " << i << ": expected "
                                           << int(expected[i]) << ", got " << int(actual[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

// The stored reference: everything the all-open writes, poked in by offset
// from the start of the block.
inline Block AllOpenReference(Block b, const std::vector<int>& itemBits) {
  Put32(b, 96, 1);
  Put16(b, 50, 1);
  // These 112 bytes cover 264 to 375 and end right before the first record at 376.
  std::memset(b.data() + 264, 0xFF, 32 + 64 + 8 + 8);
  Put16(b, 100, 1);
  Put32(b, 140, 1);
  Put16(b, 144, 1);
  Put32(b, 180, 1);
  Put16(b, 184, 1);
  Put32(b, 228, 1);
  Put8(b, 240, 1);
  Put8(b, 241, 1);
  for (size_t r = 0; r < 128; ++r) {
    // The last of the 128 records starts at 376 + 16 * 127 = 2408 and ends at 2423, just before
    // the next field written.
    const size_t at = 376 + 16 * r;
    Put8(b, at, 1);
    Put8(b, at + 1, 99);
    Put16(b, at + 2, 9999);
    Put32(b, at + 4, 99999);
    Put32(b, at + 8, 99999);
    Put32(b, at + 12, 2999);
  }
  Put32(b, 2424, 6099939);
  Put32(b, 2428, 1830000);
  Put32(b, 2432, 108);
  Put32(b, 2436, 0);
  constexpr size_t kSaveFlags = 16860;
  for (int bit = 80; bit <= 84; ++bit) Bit(b, kSaveFlags, bit);
  for (size_t s = 0; s < 61; ++s) {
    // 61 records of 236 bytes run from 2464 up to 16860, where kSaveFlags begins.
    const size_t at = 2464 + 236 * s;
    Put32(b, at, 1);
    Put32(b, at + 4, 3);
    Put16(b, at + 8, 1);
    Put16(b, at + 10, 1);
    Put16(b, at + 12, 4);
    Put16(b, at + 14, 4);
    Put16(b, at + 16, 3);
    Put16(b, at + 18, 3);
    std::memset(b.data() + at + 138, 0xFF, 90);
    Put8(b, at + 228, 3);
    Put8(b, at + 229, 3);
    // Bits 0 to 99 take twelve whole bytes and the low four bits of the next, whose upper bits
    // keep their value unless an item bit sets them.
    for (int bit = 0; bit < 100; ++bit) Bit(b, at + 48, bit);
    for (int bit : itemBits) Bit(b, at + 48, bit);
  }
  for (int bit = 0; bit < 100; ++bit) Bit(b, kSaveFlags, bit);
  for (int bit : itemBits) Bit(b, kSaveFlags, bit);
  // Or-ing keeps the upper bits the start block had; a plain write would lose them.
  Put32(b, 236, Get32(b, 236) | 7);
  for (size_t i = 0; i < 30; ++i) Put32(b, 16972 + 12 * i, 2);
  Put8(b, 17332, static_cast<uint8_t>(b[17332] | 1));
  Put16(b, 17334, 30);
  // Runs from bit 2 of byte 17746 to bit 1 of byte 17751.
  for (int bit = 50; bit <= 89; ++bit) Bit(b, 17740, bit);
  for (size_t i = 0; i < 30; ++i) Put8(b, 17808 + 8 * i, 2);
  return b;
}

}  // namespace allopenreference
