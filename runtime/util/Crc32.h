// Checksums and the name hash: the IEEE CRC-32 and the sign-extending variant that hashes names and seals the save block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace crc32_detail {

constexpr uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
    table[n] = c;
  }
  return table;
}

inline constexpr std::array<uint32_t, 256> kTable = MakeTable();

// One byte into the register. The variant XORs the byte sign-extended to 32
// bits, which flips the register's upper 24 bits for bytes of 0x80 and above;
// eight bit steps of that register equal one table step of it.
constexpr uint32_t Step(uint32_t crc, uint8_t byte, bool signExtend) {
  uint32_t mixed = crc ^ (signExtend ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte))) : byte);
  return kTable[mixed & 0xFFu] ^ (mixed >> 8);
}

}  // namespace crc32_detail

// IEEE 802.3 CRC-32 (reflected 0xEDB88320, initial value and final XOR
// 0xFFFFFFFF). A null buffer gives 0.
uint32_t CalcCrc32Tab(const void* buffer, size_t length);

// The variant: every byte sign-extended before it is mixed in. Equals the IEEE
// value for bytes below 0x80 only. Seals the save block. A null buffer gives 0.
uint32_t CalcCrc32(const void* buffer, size_t length);

// The name hash of every lookup by name: the variant over a NUL-terminated
// text. A null text gives 0, and so does an empty one.
constexpr uint32_t CalcCrc32String(const char* text) {
  if (text == nullptr) return 0;
  uint32_t crc = 0xFFFFFFFFu;
  for (; *text != '\0'; ++text) crc = crc32_detail::Step(crc, static_cast<uint8_t>(*text), true);
  return ~crc;
}
