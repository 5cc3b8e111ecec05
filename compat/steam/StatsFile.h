// The user's stats file: every stat and achievement by name with its value, in one sealed file in the account's folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compat/steam/SealedFile.h"

namespace compat::steam {

// A record in the payload, little-endian: this head, `nameLength` bytes of
// name, then the 32-bit value (an integer, a float's bits, or 0/1 for an
// achievement). The payload opens with the 32-bit record count.
struct StatsRecordHead {
  uint8_t kind;  // StatsFile::Kind
  uint8_t nameLength;
};
static_assert(sizeof(StatsRecordHead) == 2);

struct StatsFile {
  static constexpr SealedFile::Magic kMagic = {'H', 'G', 'S', 'T'};
  static constexpr uint32_t kVersion = 1;
  static constexpr const char* kFileName = "stats.bin";
  // Stats and achievements a store could not write yet, in the same payload:
  // kept beside the stats file until a later store or start merges them in.
  static constexpr SealedFile::Magic kPendingMagic = {'H', 'G', 'S', 'P'};
  static constexpr const char* kPendingFileName = "stats.pending";

  enum Kind : uint8_t { kIntStat = 0, kFloatStat = 1, kAchievement = 2 };
  struct Record {
    Kind kind = kIntStat;
    std::string name;  // 1 to 255 bytes
    uint32_t value = 0;
  };

  std::vector<Record> records;

  std::vector<unsigned char> Encode() const;
  // False with `problem` set when the payload is damaged (`out` is then empty).
  static bool Decode(std::span<const unsigned char> payload, StatsFile& out, std::string& problem);
};

}  // namespace compat::steam
