// Fuzzes the knight progress record of the save block through the knight world map: stage states, best times and ranks, the starting stage and a run of keys.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/select/CKnightStageSelect.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/KnightMapSettingWriter.h"

namespace {

// Input: the request's stage number (4 bytes), the progress record, then one
// byte a frame: the low 3 bits a logical key pressed that frame (0-7), 0x80 none.
constexpr size_t kRequestBytes = sizeof(int32_t);
constexpr size_t kHeaderBytes = kRequestBytes + sizeof(KnightSaveRecord);
constexpr size_t kMaxFrames = 256;
constexpr uint8_t kNoKey = 0x80;
// Fewer rows than stages, so that open stages past the table are tried.
constexpr int kKnightFuzzRows = 20;

CKnightZemra* g_root = nullptr;

std::vector<uint8_t> Input(int32_t request, const KnightSaveRecord& record, const std::vector<uint8_t>& keys) {
  std::vector<uint8_t> bytes(kHeaderBytes);
  std::memcpy(bytes.data(), &request, sizeof request);
  std::memcpy(bytes.data() + kRequestBytes, &record, sizeof record);
  bytes.insert(bytes.end(), keys.begin(), keys.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  KnightSaveRecord fresh;
  fresh.stages[0].state = KnightStageEntry::kOpen;
  KnightSaveRecord done;
  for (KnightStageEntry& stage : done.stages) stage = {KnightStageEntry::kCleared, 4, 1, 0, 83456};
  KnightSaveRecord broken;
  std::memset(static_cast<void*>(&broken), 0xFF, sizeof broken);
  const std::vector<uint8_t> walk = {3, kNoKey, 3, kNoKey, kNoKey, 1, kNoKey, 2, 0, 7, kNoKey, 5};
  std::vector<uint8_t> far(40, 3);
  far.push_back(1);
  return {{"fresh", Input(0, fresh, walk)}, {"done", Input(17, done, far)}, {"broken", Input(-9, broken, walk)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global* global = Global::GetInstance();
  global->seqManager = new CSeqManagerMeta();
  g_root = new CKnightZemra();
  CSeqManager& layer = global->seqManager->Layer(1);
  layer.scene = g_root;
  layer.currentSceneId = CKnightZemra::kSceneId;
  g_root->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
  hgtools::KnightMapSettingWriter stages;
  for (int i = 0; i < kKnightFuzzRows; ++i) {
    KNIGHT_MAPSETTING& row = stages.Add(i, "stage " + std::to_string(i), "field.kmp");
    // Every third row's description fills its field without an end.
    if (i % 3 == 0) std::memset(row.description, 'd', sizeof row.description);
    row.marker[2] = 16;
    row.marker[3] = 16;
  }
  CCscvTable& table = g_root->tables[CKnightZemra::kStageTable];
  table.Storage().Assign(hgtools::ContainerWriter().Add("KnightMapsetting", "", stages.Bytes()).Bytes());
  table.LoadChecked("KnightMapsetting.dat", KNIGHT_MAPSETTING::kRecordSize, KNIGHT_MAPSETTING::kStructTag);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  SaveData& save = Global::GetInstance()->Progress();
  save.Zero();
  std::memcpy(&save.knight, data + kRequestBytes, sizeof save.knight);
  g_root->progress = &save.knight;
  g_root->currentStage = nullptr;
  int32_t request = 0;
  std::memcpy(&request, data, sizeof request);
  hgtest::ResetScriptedKeys();
  auto map = std::make_unique<CKnightStageSelect>();
  map->Init(request, "");
  const size_t frames = std::min(size - kHeaderBytes, kMaxFrames);
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t key = data[kHeaderBytes + i];
    ++map->frameCount;
    if (key & kNoKey) {
      hgtest::SceneFrame(*map);
    } else {
      hgtest::PressKeys(*map, {key & 7});
    }
    map->Draw();
    if (map->Continent() < 0 || map->Continent() >= CKnightStageSelect::kContinents || map->StageIndex() < 0 ||
        map->StageIndex() >= CKnightStageSelect::kStagesPerContinent) {
      __builtin_trap();
    }
    // While the map takes keys its record is the row of the stage the knight stands on.
    if (map->GetState() == CKnightStageSelect::kMapInput && map->Selected() != nullptr &&
        map->Selected() != g_root->StageRow(map->StageNumber())) {
      __builtin_trap();
    }
  }
  map->Exit();
  return 0;
}
