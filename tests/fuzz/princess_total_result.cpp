// Fuzzes the princess record of the save block through the total result (the class total, final class, sums and shown numbers, and the top class's bit in the save block) and through the menu's first start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/total/CPrincessTotalResult.h"
#include "modes/princess/total/PrincessRunTotals.h"
#include "runtime/Global.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveData.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/SaveBlockWriter.h"

namespace {

// Input: the hard-mode byte, then the princess record.
constexpr size_t kInputBytes = 1 + sizeof(PrincessSaveRecord);
constexpr int32_t kHeroBits = 0x07;

// The record as a written save block holds it.
std::vector<uint8_t> Input(uint8_t hard, const std::function<void(SaveData&)>& fill) {
  const std::vector<uint8_t> block = hgtools::SealedSaveBlock(fill);
  std::vector<uint8_t> bytes(kInputBytes);
  bytes[0] = hard;
  std::memcpy(bytes.data() + 1, block.data() + offsetof(SaveData, princess), sizeof(PrincessSaveRecord));
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  const auto clearedAt = [](int stages, uint8_t cls) {
    return [stages, cls](SaveData& block) {
      block.princess.stateBits = PrincessSaveRecord::kStarted;
      for (int s = 0; s < stages; ++s) {
        block.SetPrincessStageCleared(s);
        block.princess.bestClass[s] = cls;
        block.princess.bestScore[s] = 100 * s;
        block.princess.bestTime[s] = 0x7FFFFFFFu - static_cast<uint32_t>(s);
        block.princess.fewestLost[s] = static_cast<uint8_t>(s);
      }
    };
  };
  return {{"fresh", Input(0, {})},
          {"all-top", Input(0, clearedAt(SaveData::kPrincessStages, 9))},
          {"29-hard", Input(1, clearedAt(SaveData::kPrincessStages - 1, 5))},
          {"all-low", Input(0, clearedAt(SaveData::kPrincessStages, 2))}};
}

// The game's save block with the hero's final-stage bits set, the input's
// difficulty and its princess record.
SaveData& SaveOf(const uint8_t* data) {
  SaveData& save = Global::GetInstance()->Progress();
  save.Zero();
  save.hard_mode = data[0];
  save.finalStagesReached = kHeroBits;
  std::memcpy(static_cast<void*>(&save.princess), data + 1, sizeof save.princess);
  return save;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Global::GetInstance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kInputBytes) return 0;
  SaveData& save = SaveOf(data);
  const PrincessRunTotals totals = SumPrincessRun(save.princess);
  if (totals.classTotal < 0 || totals.classTotal > 150) std::abort();
  if (totals.cleared < 0 || totals.cleared > PrincessRunTotals::kStages) std::abort();
  if (totals.finalClass != PrincessFinalClass(totals.classTotal)) std::abort();
  PrincessTotalTexts texts;
  FormatPrincessTotals(totals, texts);
  {
    CPrincessTotalResult scene;
    scene.Init(0, "");
    if (scene.Totals().classTotal != totals.classTotal) std::abort();
    scene.Exit();
  }
  const int32_t expected =
      kHeroBits | (totals.finalClass == PrincessRunTotals::kTopClass
                       ? (data[0] != 0 ? kPrincessTopClassHardBit : kPrincessTopClassBit)
                       : 0);
  if (save.finalStagesReached != expected) std::abort();

  // The same record through the menu's first start: the best classes and
  // scores stay, the rest is the mode's start.
  PrincessSaveRecord started = save.princess;
  CPrincessMenu::FirstStart(started);
  if ((started.stateBits & PrincessSaveRecord::kStarted) == 0 || started.progress != 0) std::abort();
  if (std::memcmp(started.bestClass, save.princess.bestClass, sizeof started.bestClass) != 0 ||
      std::memcmp(started.bestScore, save.princess.bestScore, sizeof started.bestScore) != 0) {
    std::abort();
  }
  for (int s = 0; s < PrincessSaveRecord::kStages; ++s) {
    if (started.fewestLost[s] != PrincessSaveRecord::kNoFewestLost || started.bestTime[s] != PrincessSaveRecord::kNoBestTime) {
      std::abort();
    }
  }
  for (int n = 0; n < PrincessSaveRecord::kFlags; ++n) {
    if (started.TestFlag(n)) std::abort();
  }
  return 0;
}
