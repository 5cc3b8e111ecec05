// Fuzzes the save's world-map fields: the cursor stage, the stage records and the best records, read by the world map over a full stage grid.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/DoriFuzzWorldMap.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/WorldMapWriter.h"

namespace {

fuzzseeds::Seeds MakeSeeds() {
  return {
      {"open", hgtools::SealedSaveBlock([](SaveData& save) { hgtools::OpenWorldMap(save, 3, 34); })},
      {"wild-cursor", hgtools::SealedSaveBlock([](SaveData& save) {
         hgtools::OpenWorldMap(save, 1, 98);
         save.stages[0].bestGrade[0] = -7;
         save.stages[1].bestGrade[0] = 300;
         save.bestRecords[0][2].bestTime = 2147483647;
         save.hard_mode = 200;
       })},
      {"new", hgtools::SealedSaveBlock()},
  };
}

CDoriZemra* g_root = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(CDoriNewStageSelect::kSceneId);
  CCscvTable& stages = g_root->StageTable();
  stages.Release();
  stages.Storage().Assign(hgtools::ContainerWriter().Add("mapsetting", "", hgtools::WorldMapGridStages()).Bytes());
  LoadMapSettings(stages);
  return 0;
}

// The input is laid over the save block from its start; the rest is zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SaveData& save = Global::GetInstance()->Progress();
  save.Zero();
  std::memcpy(save.Bytes(), data, std::min<size_t>(size, SaveData::kSize));
  fuzzmap::RunWorldMap();
  return 0;
}
