// Fuzzes the princess stage map over stage rows and save bytes from the input: the nodes, their requirements and neighbours, the texts the windows and the detail read, the moves, dresses and choice of a few frames of keys, and the drawing.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/support/RootSeat.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/writers/PrincessMapSettingWriter.h"

namespace {

// Input: the root's stage number, the picture variant, the 256 event flags
// (32 bytes), a best class for each of the first stages (8 bytes), one byte
// of keys for each of kFrames frames (bits 0-3 the directions as the control
// set gives them, 4 the dress key, 5 decide, 6 the detail's decide, 7 its
// cancel), then the stage table's payload to the end.
constexpr size_t kFlagBytes = PrincessSaveRecord::kFlags / 8;
constexpr size_t kClassBytes = 8;
constexpr size_t kFrames = 24;
constexpr size_t kHeaderBytes = 2 + kFlagBytes + kClassBytes + kFrames;

CPrincessZemra* g_root = nullptr;

std::vector<uint8_t> Input(uint8_t stage, uint8_t variant, uint8_t flagFill, const std::vector<uint8_t>& keys,
                           const std::vector<uint8_t>& stages) {
  std::vector<uint8_t> bytes(kHeaderBytes, 0);
  bytes[0] = stage;
  bytes[1] = variant;
  std::memset(bytes.data() + 2, flagFill, kFlagBytes);
  for (size_t i = 0; i < keys.size() && i < kFrames; ++i) bytes[2 + kFlagBytes + kClassBytes + i] = keys[i];
  bytes.insert(bytes.end(), stages.begin(), stages.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  const std::vector<uint8_t> sample = hgtools::SamplePrincessStageSettings();
  hgtools::PrincessMapSettingWriter odd;
  PRINCESS_MAPSETTING& a = odd.Add(0, "A", "oujo00.map", PRINCESS_MAPSETTING::kRight);
  a.requiredStages[0] = 206;
  PRINCESS_MAPSETTING& b = odd.Add(1, "B", "oujo00.map", PRINCESS_MAPSETTING::kLeft);
  b.nodeX = b.nodeY = 0;  // on the first one's point
  b.pictureScale = -3.0f;
  PRINCESS_MAPSETTING& c = odd.Add(2, "C", "oujo00.map", PRINCESS_MAPSETTING::kUp);
  c.requiredStages[3] = -2147483647 - 1;
  c.smallPicture[2] = 2147483647;
  const std::vector<uint8_t> walk = {0x8, 0x8, 0x0, 0x2, 0x10, 0x20, 0x40, 0x1, 0x4, 0x80};
  return {{"sample_fresh", Input(0, 0, 0x00, walk, sample)},
          {"sample_all_open", Input(28, 2, 0xFF, walk, sample)},
          {"odd_rows", Input(1, 200, 0xA5, walk, odd.Bytes())},
          {"no_rows", Input(0, 0, 0, walk, {})}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global* global = Global::GetInstance();
  global->seqManager = new CSeqManagerMeta();
  global->drawMgr = new CDrawMgr();
  g_root = hgtest::SeatRootInLayerOne<CPrincessZemra>(*global->seqManager, CPrincessStageSelect::kSceneId);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  const std::span<const uint8_t> header(data, kHeaderBytes);
  const std::span<const uint8_t> stages(data + kHeaderBytes, size - kHeaderBytes);
  GlobalCscv().Assign(hgtools::ContainerWriter()
                          .Add("PrincessMapsetting", "", std::vector<uint8_t>(stages.begin(), stages.end()))
                          .Bytes());
  g_root->LoadTables();
  g_root->currentStageNumber = header[0];

  Global* global = Global::GetInstance();
  PrincessSaveRecord& save = global->Progress().princess;
  save = PrincessSaveRecord{};
  save.progress = header[1];
  std::memcpy(save.eventFlags, header.data() + 2, kFlagBytes);
  std::memcpy(save.bestClass, header.data() + 2 + kFlagBytes, kClassBytes);

  {
    CPrincessStageSelect scene;
    scene.Init(0, "");
    if (scene.NodeCount() > princessselect::kMaxNodes) __builtin_trap();
    int32_t repeat = 0;
    uint32_t held = 0;
    for (size_t frame = 0; frame < kFrames; ++frame) {
      const uint8_t keys = header[2 + kFlagBytes + kClassBytes + frame];
      scene.Update();
      // The map window's step, with this frame's keys in the control set.
      const uint32_t bits = keys & 0xFu;
      scene.Control().pressed = bits & ~held;
      scene.Control().held = held = bits;
      if ((keys & 0x10) != 0) scene.CycleVariant();
      if ((keys & 0x20) != 0) scene.OpenDetail();
      if (scene.DetailOpen() && (keys & 0x80) != 0) scene.CancelDetail();
      if (scene.DetailOpen() && (keys & 0x40) != 0) scene.ChooseStage();
      scene.StepMap(repeat);
      const int current = scene.CurrentNode();
      if (current >= scene.NodeCount() || current < -1) __builtin_trap();
      for (int i = 0; i < scene.NodeCount(); ++i) {
        for (const int8_t n : scene.Node(i)->neighbour) {
          if (n >= scene.NodeCount() || n == i || n < princessselect::kNoNode) __builtin_trap();
        }
      }
      scene.Draw();
      global->drawMgr->Flush();
    }
    scene.Exit();
  }
  if (save.progress != header[1] && save.progress > 2) __builtin_trap();
  g_root->currentStage = nullptr;
  g_root->stageTable.reset();
  return 0;
}
