// The ranking code.
#include "steam/RankingPassword.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "compat/win32/Uuid.h"
#include "runtime/Global.h"
#include "runtime/util/Crc32.h"

// Condenses the player's name and the machine's UUID node into one CRC-32, printed as ten digits.
// FormatRankingPassword asks GetRankingPassword, which measures the saved name and hands it to
// MakeRankingPassword, where the mixed node bytes go ahead of the name. Nothing is kept between
// calls.
void MixRankingNode(const uint8_t node[kRankingNodeBytes], uint8_t out[kRankingNodeBytes]) {
  // Each byte: one node byte turned by its position, against the inverse of
  // the byte across from it.
  for (int i = 0; i < kRankingNodeBytes; ++i) {
    const uint8_t own = node[i];
    const uint8_t across = node[(i + kRankingNodeBytes / 2) % kRankingNodeBytes];
    // For i = 0 with node[0] = 0x01 and node[3] = 0x0F, 0x02 ^ 0xF0 gives 0xF2.
    out[i] = static_cast<uint8_t>(std::rotl(own, i + 1) ^ static_cast<uint8_t>(~across));
  }
}

uint32_t MakeRankingPassword(int length, const uint8_t* bytes) {
  if (length < 0 || bytes == nullptr) length = 0;
  if (length > kRankingNameBytes) length = kRankingNameBytes;
  compat::win32::UUID uuid{};
  compat::win32::UuidCreateSequential(&uuid);
  uint8_t input[kRankingNodeBytes + kRankingNameBytes] = {};
  // The last six bytes of Data4 are the node; the UUID's time fields, which differ on every call,
  // stay out of the code.
  MixRankingNode(uuid.Data4 + 2, input);
  if (length > 0) std::memcpy(input + kRankingNodeBytes, bytes, static_cast<size_t>(length));
  return CalcCrc32Tab(input, static_cast<size_t>(kRankingNodeBytes + length));
}

uint32_t GetRankingPassword() {
  uint8_t name[kRankingNameBytes] = {};
  if (Global* global = Global::Existing()) std::memcpy(name, global->Progress().rankName, sizeof name);
  // A name filling all 12 bytes has no terminator, so the bound is tested before the byte.
  int length = 0;
  while (length < kRankingNameBytes && name[length] != 0) ++length;
  return MakeRankingPassword(length, name);
}

bool FormatRankingPassword(char* buffer) {
  if (buffer == nullptr) return false;
  std::snprintf(buffer, kRankingPasswordSize, "%010u", GetRankingPassword());
  return true;
}
