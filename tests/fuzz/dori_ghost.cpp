// Fuzzes a downloaded ghost run through the ghost marker: the file as the store takes it, then the root steps, polls and counts the marker down over a whole run.
#include <cstdint>
#include <span>
#include <vector>

#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CDoriZemra.h"
#include "steam/LiveStrageData.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/GhostFileWriter.h"
#include "world/chars/DoriPorts.h"

namespace {

constexpr int kStage = 0;
// Past the last sample, so the run's end is played too.
constexpr int32_t kLastTime = 490000;
constexpr int32_t kStepMs = 149;

fuzzseeds::Seeds MakeSeeds() {
  hgtools::GhostFileWriter walk;
  hgtools::GhostRun run = hgtools::MakeWalkingRun(400, 0);
  run.events = {ghostfile::PackEvent(2, 3000), ghostfile::PackEvent(7, 3000), ghostfile::PackEvent(1, 119000)};
  walk.SetRun(kStage, run);
  hgtools::GhostFileWriter busy;
  busy.SetRun(kStage, hgtools::MakeWalkingRun(402, 26));
  return {{"walk", walk.Bytes()}, {"busy", busy.Bytes()}};
}

CDoriZemra* g_root = nullptr;
LiveStrageData* g_store = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_store = new LiveStrageData();
  InstallGhostRaceHooks();
  g_root = fuzzroot::MakeRoot(kDoriFieldSceneId);
  return 0;
}

// The input is the ghost file the friend shared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_store->TakeDownloadedFile(std::span<const uint8_t>(data, size), kStage)) return 0;
  GhostMarker* marker = g_root->ghostMarker;
  if (marker == nullptr) return 0;
  marker->enabled = 1;
  g_root->OnEventFlagSet(199);
  uint32_t sum = 0;
  for (int32_t t = 0; t <= kLastTime; t += kStepMs) {
    g_root->QuestTimer().total = static_cast<float>(t);
    g_root->StepGhostPlayback();
    sum += static_cast<uint32_t>(marker->GetCountdown(t) + marker->shownTile.x + marker->alpha);
    marker->Draw(nullptr);
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
