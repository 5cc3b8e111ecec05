// Fuzzes the knight progress record of the save block through the total result: stage ranks, times and knock-out counts summed into the rank title and stored.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "modes/knight/total/CknighTotalResult.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "tests/fuzz/FuzzSeeds.h"

namespace {

// Input: the hard-mode byte, then the progress record.
constexpr size_t kInputBytes = 1 + sizeof(KnightSaveRecord);

std::vector<uint8_t> Input(uint8_t hard, const KnightSaveRecord& record) {
  std::vector<uint8_t> bytes(kInputBytes);
  bytes[0] = hard;
  std::memcpy(bytes.data() + 1, &record, sizeof record);
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  KnightSaveRecord fresh;
  fresh.stages[0].state = KnightStageEntry::kOpen;
  KnightSaveRecord done;
  for (KnightStageEntry& stage : done.stages) stage = {KnightStageEntry::kCleared, 4, 12, 0, 5999999};
  KnightSaveRecord broken;
  std::memset(static_cast<void*>(&broken), 0xFF, sizeof broken);
  return {{"fresh", Input(0, fresh)}, {"done-hard", Input(1, done)}, {"broken", Input(0, broken)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global::GetInstance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kInputBytes) return 0;
  SaveData& save = Global::GetInstance()->Progress();
  save.Zero();
  save.hard_mode = data[0];
  std::memcpy(&save.knight, data + 1, sizeof save.knight);
  {
    CknighTotalResult scene;
    scene.OnOpen(0, "", nullptr);
    scene.OnClose(nullptr);
    if (KnightRankTitleRow(save.knightRankTitle) == nullptr) std::abort();
  }
  if (save.knightClearCnt != 1) std::abort();
  return 0;
}
