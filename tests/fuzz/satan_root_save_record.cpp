// Fuzzes the evil-lord progress record of the save block through the root's start-up, the stage progress lookups, the naming scene and the game over.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "modes/evillord/gameover/CSatanGameOver.h"
#include "modes/evillord/naming/CSatanNaming.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/ui/system/CNameEntry.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace {

// Input: the 380-byte record, the played word (2 bytes), then up to 32 bytes of the stored name.
constexpr size_t kRecordBytes = sizeof(SatanSaveRecord);
// The least an input must hold; the name after it may be empty.
constexpr size_t kHeaderBytes = kRecordBytes + 2;
// Stage rows inside and outside the progress record's 30 stages.
constexpr int32_t kStageNumbers[] = {0, 29, 30, -1, 1000000};

CSatanZemra* g_root = nullptr;

// The rows are zero apart from their stage number and do not depend on the input; what the input
// varies is the progress record they are looked up in.
std::vector<uint8_t> StageTable() {
  hgtools::TableWriter table(sizeof(SATAN_MAPSETTING));
  for (int32_t stage : kStageNumbers) {
    SATAN_MAPSETTING row{};
    row.stage = stage;
    table.AddRecord(row);
  }
  return table.Bytes();
}

std::vector<uint8_t> Input(const SatanSaveRecord& record, uint16_t played, const std::vector<uint8_t>& name) {
  std::vector<uint8_t> bytes(kHeaderBytes);
  std::memcpy(bytes.data(), &record, kRecordBytes);
  std::memcpy(bytes.data() + kRecordBytes, &played, 2);
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  SatanSaveRecord fresh{};
  SatanSaveRecord played{};
  played.level = 3;
  played.experience = 420;
  // 0x15 sets bits 0, 2 and 4, leaving gaps between the honours.
  played.honourBits = 0x15;
  played.stages[0] = {SatanStageProgress::kCleared, 25000, 4};
  played.stages[1].state = SatanStageProgress::kOpen;
  SatanSaveRecord broken{};
  std::memset(&broken, 0xFF, sizeof broken);
  // The last seed's name is 40 bytes with no zero among them, longer than the stored field, so the
  // entry point cuts it and the field is left without a terminator.
  return {{"fresh", Input(fresh, 0, {'M', 'a', 'o', 'u'})},
          {"played", Input(played, 1, {'D', 'a', 'r', 'k', 0})},
          {"broken", Input(broken, 0xFFFF, std::vector<uint8_t>(40, 'x'))}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global* global = fuzzscreen::MakeScreen();
  // Assigned before the root's Init, so the stage table is there when the root starts.
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("SatanMapsetting", "", StageTable()).Bytes());
  g_root = new CSatanZemra();
  CSeqManager& layer = global->seqManager->Layer(1);
  // The root is seated by hand, with both its pointer and its scene id, because no scene change
  // has run to do it.
  layer.scene = g_root;
  layer.currentSceneId = CSatanZemra::kSceneId;
  g_root->Init(0, "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  Global* global = Global::GetInstance();
  SaveData& save = global->Progress();
  std::memcpy(&save.satan, data, kRecordBytes);
  std::memcpy(&save.satanPlayed, data + kRecordBytes, 2);
  // Cleared first, so a short name is followed by zeros and not by the end of the previous input's
  // name.
  std::memset(save.satanName, 0, sizeof save.satanName);
  std::memcpy(save.satanName, data + kHeaderBytes, std::min(size - kHeaderBytes, sizeof save.satanName));

  // The start-up: the loading scene, then the first sub-scene by the played word.
  CSatanZemra& root = *g_root;
  CSeqManager& subScenes = global->seqManager->Layer(2);
  // The root is reused, so its start step is set back by hand for each input; otherwise only the
  // first input would go through the start-up.
  root.startStep = CSatanZemra::kRequestLoading;
  subScenes.currentSceneId = CSatanZemra::kLoadingSceneId;
  root.Update();
  // The loading scene is no longer the current one, so the second Update is expected to go on and
  // request the first sub-scene.
  subScenes.currentSceneId = 1;
  root.Update();
  const int first = subScenes.requestedSceneId;
  // Any nonzero played word, 0xFFFF included, leads to the stage select; only 0 leads to the
  // naming scene.
  if (first != (save.satanPlayed != 0 ? CSatanZemra::kStageSelectSceneId : CSatanZemra::kNamingSceneId)) {
    __builtin_trap();
  }

  // Each stage row's progress lies inside the record, or there is none.
  for (int row = 0; row < root.StageRowCount(); ++row) {
    // CurrentProgress works from currentStage, so the row has to be set before it is asked.
    root.currentStage = root.StageRow(row);
    const SatanStageProgress* progress = root.CurrentProgress();
    if (progress == nullptr) continue;
    const SatanStageProgress* stages = save.satan.stages;
    // The end is exclusive: stage 29 is the last valid entry, and an unchecked stage 30 would
    // point exactly one past the array.
    if (progress < stages || progress >= stages + SatanSaveRecord::kStages) __builtin_trap();
    fuzzseeds::Touch(reinterpret_cast<const uint8_t*>(progress), sizeof *progress);
  }
  // Cleared so that the scenes below and the next input do not start with the last row still
  // chosen.
  root.currentStage = nullptr;

  {
    CSatanNaming naming;
    naming.Init(0, "");
    for (int frame = 0; frame < 3; ++frame) naming.Update();
    naming.Draw();
    // The stored name may fill its field with no zero, so the keyboard's copy must have ended it
    // within kNameSize.
    if (std::memchr(naming.Keyboard().Name(), '\0', CNameEntry::kNameSize) == nullptr) __builtin_trap();
    naming.Exit();
  }
  {
    CSatanGameOver gameOver;
    gameOver.Init(1, CSatanGameOver::kControlDesign);
    for (int frame = 0; frame < 3; ++frame) gameOver.Update();
    // Each scene is exited and destroyed within its own block, before the next one or the next
    // input begins.
    gameOver.Exit();
  }
  return 0;
}
