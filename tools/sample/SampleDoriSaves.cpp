// Sample save blocks beside res/: a new game's and a returning hero player's, both sealed as the cloud stores them.
#include <cstdint>
#include <vector>

#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

// The pad slots of the default layout, so that a loaded sample save keeps the
// buttons the game starts with (slots 10 and 11 are the z axis).
constexpr int32_t kDefaultPadButtons[SaveData::kAssignmentSlots] = {
    0, 1, 3, 2, 4, 5, 6, 7, 8, 9, CWin32Input::kPadZAbove, CWin32Input::kPadZBelow};

// What any save the game wrote holds: volumes and the default controls.
void FillSettings(SaveData& block) {
  block.bgmVolume = Global::kDefaultVolume;
  block.seVolume = Global::kDefaultVolume;
  for (const KeyTableEntry& entry : DefaultKeyTable()) {
    if (entry.assignmentId >= 0 && entry.assignmentId < SaveData::kAssignmentSlots) {
      block.keyCodes[entry.assignmentId] = entry.key;
    }
  }
  for (int slot = 0; slot < SaveData::kAssignmentSlots; ++slot) block.padButtons[slot] = kDefaultPadButtons[slot];
}

}  // namespace

std::vector<uint8_t> SampleNewGameSave() { return SealedSaveBlock(&FillSettings); }

std::vector<uint8_t> SampleReturningSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillSettings(block);
    block.doriPlayed = 1;
    SetText(block.doriName, "Hero");
    // The plain parts of the sample item table, part by part (no ride). The
    // world map's cursor stage stays 0, and stage 0 has not been entered yet,
    // so its record is still unopened.
    const int32_t worn[6] = {kSampleItemBandana, kSampleItemClothes,     kSampleItemSandals,
                             kSampleItemWoodenStick, kSampleItemPotLid, -1};
    for (int part = 0; part < 6; ++part) block.savedEquipment[part] = worn[part];
  });
}

void BuildSampleSaves(SampleTree& tree) {
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleNewGameSave, SampleNewGameSave());
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleReturningSave, SampleReturningSave());
}

}  // namespace hgtools
