// The knight sample save: every other mode cleared once, the knight named and played, his first stage still locked.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/save/SaveData.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

std::vector<uint8_t> SampleKnightPlayedSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillSampleSaveSettings(block);
    // The knight's row of the mode select opens once the other three modes are cleared.
    block.doriClearCnt = 1;
    block.satanClearCnt = 1;
    block.princessClearCnt = 1;
    block.knightPlayed = 1;
    SetText(block.knightName, "Sir Ash");
    block.knight.trapLevels[0] = 1;
    block.knight.stages[0].state = KnightStageEntry::kLocked;
  });
}

void BuildSampleKnightSaves(SampleTree& tree) {
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleKnightPlayedSave, SampleKnightPlayedSave());
}

}  // namespace hgtools
