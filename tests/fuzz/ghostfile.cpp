// Fuzzes a downloaded ghost file as the store takes it for playback, then plays every sample and event of it.
#include <cstdint>
#include <span>
#include <vector>

#include "steam/LiveStrageData.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/GhostFileWriter.h"

namespace {

fuzzseeds::Seeds MakeSeeds() {
  hgtools::GhostFileWriter stages;
  stages.SetRun(5, hgtools::MakeWalkingRun(400, 26));
  stages.SetRun(8, hgtools::MakeWalkingRun(401, 3));
  hgtools::GhostFileWriter courses;
  courses.SetRun(100, hgtools::MakeWalkingRun(1600, 10));
  courses.SetRun(101, hgtools::MakeWalkingRun(20, 1));
  // The first byte picks the stage: 1 is stage 5, 5 course 100.
  auto withStage = [](uint8_t pick, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> input{pick};
    input.insert(input.end(), file.begin(), file.end());
    return input;
  };
  return {{"stage5", withStage(1, stages.Bytes())}, {"course100", withStage(5, courses.Bytes())}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LiveStrageData store;
  // The first byte picks the stage; the rest is the file.
  if (size < 1) return 0;
  const int stages[] = {0, 5, 8, 60, 62, 100, 101};
  const int stage = stages[data[0] % (sizeof stages / sizeof stages[0])];
  if (!store.TakeDownloadedFile(std::span<const uint8_t>(data + 1, size - 1), stage)) return 0;
  int column = 0;
  int row = 0;
  int direction = 0;
  uint32_t sum = 0;
  for (int32_t time = 0; store.GetSample(time, &column, &row, &direction); time += LiveStrageData::kSampleStepMs) {
    sum += static_cast<uint32_t>(column + row + direction);
  }
  int kind = 0;
  while (store.GetEventDue(0x7FFFFFFF, &kind)) sum += static_cast<uint32_t>(kind);
  int32_t time = 0;
  for (int k = 0; k < 32; ++k) {
    if (store.FindEvent(k, &time)) sum += static_cast<uint32_t>(time);
  }
  store.RestartPlayback();
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
