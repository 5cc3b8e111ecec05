// The knight sample saves: every other mode cleared once and the knight named, either with his first stage still locked or with all but the last stage cleared.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/save/SaveData.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

namespace {

// The knight's row of the mode select opens once the other three modes are cleared.
void FillNamedKnight(SaveData& block) {
  FillSampleSaveSettings(block);
  block.doriClearCnt = 1;
  block.satanClearCnt = 1;
  block.princessClearCnt = 1;
  block.knightPlayed = 1;
  SetText(block.knightName, "Sir Ash");
  block.knight.trapLevels[0] = 1;
}

}  // namespace

std::vector<uint8_t> SampleKnightPlayedSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillNamedKnight(block);
    block.knight.stages[0].state = KnightStageEntry::kLocked;
  });
}

std::vector<uint8_t> SampleKnightLastStageSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillNamedKnight(block);
    KnightSaveRecord& knight = block.knight;
    // As the balance rows award them: the first guts, a technique point every second level.
    knight.level = 12;
    knight.technique = 6;
    knight.guts = 10;
    knight.experience = 2;
    for (int32_t& trap : knight.trapLevels) trap = 2;
    for (int stage = 0; stage + 1 < KnightSaveRecord::kStages; ++stage) {
      KnightStageEntry& entry = knight.stages[stage];
      entry.state = KnightStageEntry::kCleared;
      // Ranks run 4, 3, 2 and back, so the campaign's title is not the best.
      entry.bestRank = static_cast<uint8_t>(4 - stage % 3);
      entry.knockOuts = static_cast<uint8_t>(stage % 4);
      entry.bestTimeMs = 20000u + 1000u * static_cast<uint32_t>(stage);
    }
    knight.stages[KnightSaveRecord::kStages - 1].state = KnightStageEntry::kOpen;
  });
}

void BuildSampleKnightSaves(SampleTree& tree) {
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleKnightPlayedSave, SampleKnightPlayedSave());
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleKnightLastStageSave, SampleKnightLastStageSave());
}

}  // namespace hgtools
