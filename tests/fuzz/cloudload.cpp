// Fuzzes the cloud load's block check: whatever the file held, only a whole block that passes its header check becomes the progress, and its settings are read within their ranges.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/save/SaveKeeper.h"
#include "steam/CSaveDataParam.h"
#include "steam/LoadFileMenu.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/SaveBlockWriter.h"

namespace {

fuzzseeds::Seeds MakeSeeds() {
  std::vector<uint8_t> good = hgtools::SealedSaveBlock([](SaveData& block) {
    block.bgmVolume = 3;
    block.seVolume = 4;
    block.keyCodes[0] = 'W';
    block.padButtons[0] = 2;
  });
  std::vector<uint8_t> badSettings = hgtools::SealedSaveBlock([](SaveData& block) {
    block.bgmVolume = -1;
    block.seVolume = 6;
    block.keyCodes[1] = 0;
    block.padButtons[1] = 128;
  });
  std::vector<uint8_t> badSum = good;
  badSum.back() ^= 0x5a;
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  return {{"good", good},
          {"bad-settings", badSettings},
          {"bad-checksum", badSum},
          {"short", {good.begin(), good.begin() + 100}},
          {"longer", longer}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CSaveDataParam system;
  SaveKeeper keeper;
  keeper.SetPort(&system);
  keeper.InitSaveJob();
  // What the cloud read hands over: at most the job's buffer size.
  SaveJobSpec& job = system.PreparedJob();
  const size_t read = std::min(size, static_cast<size_t>(job.bufferSize));
  std::memcpy(job.buffer, data, read);
  const bool adopted = LoadFileMenu::AdoptCloudBlock(keeper, static_cast<int32_t>(read));
  const SaveData& live = keeper.Data();
  if (!adopted) {
    // A refused block leaves the new game's empty progress untouched.
    for (size_t i = 0; i < sizeof live; ++i) {
      if (live.Bytes()[i] != 0) __builtin_trap();
    }
    return 0;
  }
  if (read != SaveData::kSize || std::memcmp(live.Bytes(), data, SaveData::kSize) != 0) __builtin_trap();
  const auto within = [](auto value, int low, int high) { return !value || (*value >= low && *value <= high); };
  if (!within(live.StoredBgmVolume(), 0, SaveData::kMaxVolume) || !within(live.StoredSeVolume(), 0, SaveData::kMaxVolume)) {
    __builtin_trap();
  }
  for (int slot = 0; slot < SaveData::kAssignmentSlots; ++slot) {
    if (!within(live.StoredKeyCode(slot), 1, 254) || !within(live.StoredPadButton(slot), 0, SaveData::kPadButtons - 1)) {
      __builtin_trap();
    }
  }
  return 0;
}
