// Sample save blocks beside res/: a new game's, a returning hero player's and one with the first three stages cleared, all sealed as the cloud stores them.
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

}  // namespace

void FillSampleSaveSettings(SaveData& block) {
  block.bgmVolume = Global::kDefaultVolume;
  block.seVolume = Global::kDefaultVolume;
  for (const KeyTableEntry& entry : DefaultKeyTable()) {
    if (entry.assignmentId >= 0 && entry.assignmentId < SaveData::kAssignmentSlots) {
      block.keyCodes[entry.assignmentId] = entry.key;
    }
  }
  for (int slot = 0; slot < SaveData::kAssignmentSlots; ++slot) block.padButtons[slot] = kDefaultPadButtons[slot];
}

std::vector<uint8_t> SampleNewGameSave() { return SealedSaveBlock(&FillSampleSaveSettings); }

std::vector<uint8_t> SampleReturningSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillSampleSaveSettings(block);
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

std::vector<uint8_t> SampleClearedSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillSampleSaveSettings(block);
    block.doriPlayed = 1;
    SetText(block.doriName, "Hero");
    // Stages 0-2 cleared on normal along their first routes, with mixed
    // grades and times; their clears opened stages 1-3, and the map's cursor
    // rests on the last one played.
    const int16_t grades[3] = {3, 2, 4};
    for (int stage = 0; stage < 3; ++stage) {
      StageRecord& record = block.stages[stage];
      record.equipmentMarker = -1;
      record.routes = 1;
      record.normalClear = -1;
      record.bestGrade[0] = grades[stage];
      StageBest& best = block.bestRecords[0][stage];
      best.set = 1;
      best.bestLevel = static_cast<uint8_t>(2 + stage);
      best.bestGold = 150 + 50 * stage;
      best.bestTime = 4500 + 1000 * stage;
    }
    block.stages[3].equipmentMarker = -1;
    block.worldMapCursor = 2;
  });
}

void BuildSampleSaves(SampleTree& tree) {
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleNewGameSave, SampleNewGameSave());
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleReturningSave, SampleReturningSave());
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleClearedSave, SampleClearedSave());
}

}  // namespace hgtools
