// Fuzzes the world map's stage list: route tokens and map positions of every record, walked along and drawn.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/DoriFuzzWorldMap.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/WorldMapWriter.h"

namespace {

// Three stages whose tokens lead off the map, to -1, to themselves and past 60.
std::vector<uint8_t> OddStages() {
  hgtools::MapSettingWriter stages;
  const char* routes[] = {"r_1|d_-1|u_999999999999|l_", "l_0|r_61|u|d_1", "r_2_3|l_1||"};
  const char* places[] = {"-2147483648_4_0", "99999_-5", "x_y"};
  for (int32_t id = 0; id < 3; ++id) {
    tagCscvMapSetting& record = stages.Add(id, "odd", id);
    std::snprintf(record.routes, sizeof record.routes, "%s", routes[id]);
    std::snprintf(record.mapPosition, sizeof record.mapPosition, "%s", places[id]);
    record.nextStageA = id + 1;
    record.nextStageB = id == 2 ? 100 : -1;
  }
  return stages.Bytes();
}

fuzzseeds::Seeds MakeSeeds() { return {{"grid", hgtools::WorldMapGridStages()}, {"odd", OddStages()}}; }

CDoriZemra* g_root = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(CDoriNewStageSelect::kSceneId);
  hgtools::OpenWorldMap(Global::GetInstance()->Progress(), 2, 0);
  return 0;
}

// The input is the stage list's payload; the save opens every stage and route.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable& stages = g_root->StageTable();
  stages.Release();
  fuzzseeds::HoldPayload(stages, data, size, tagCscvMapSetting::kFileName);
  LoadMapSettings(stages);
  SaveData& save = Global::GetInstance()->Progress();
  save.worldMapCursor = static_cast<int32_t>(size % 70);
  fuzzmap::RunWorldMap();
  return 0;
}
