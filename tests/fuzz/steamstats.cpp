// Fuzzes the Steam stand-in's stats file payload: the record count, each record's kind and name length.
#include <cstdint>

#include "compat/steam/StatsFile.h"
#include "tests/fuzz/FuzzSeeds.h"

namespace {

using namespace compat::steam;

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  StatsFile stats;
  stats.records = {{StatsFile::kIntStat, "ClearCount_05", 3},
                   {StatsFile::kFloatStat, "BestDistance", 0x40200000},
                   {StatsFile::kAchievement, "ACHIEVEMENT_16", 1}};
  seeds.emplace_back("three", stats.Encode());
  seeds.emplace_back("empty", StatsFile().Encode());
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StatsFile stats;
  std::string problem;
  if (!StatsFile::Decode(std::span(data, size), stats, problem)) {
    return 0;
  }
  // A file that reads writes back to the same bytes.
  const auto again = stats.Encode();
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
    __builtin_trap();
  }
  return 0;
}
