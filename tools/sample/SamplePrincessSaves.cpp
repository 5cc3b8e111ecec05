// The princess sample save: a returning player whose princess has cleared every stage but the last, each at one class.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/save/SaveData.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

std::vector<uint8_t> SamplePrincessLastStageSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillSampleSaveSettings(block);
    // The hero's mode once played, as the returning player's save has it, so
    // the mode select's rows are the same.
    block.doriPlayed = 1;
    SetText(block.doriName, "Hero");
    block.princessPlayed = 1;
    SetText(block.princessName, "Rose");
    PrincessSaveRecord& princess = block.princess;
    princess.stateBits = PrincessSaveRecord::kStarted;
    princess.progress = 0;
    princess.gold = 1200;
    princess.knightSupply = 40;
    for (uint8_t& lost : princess.fewestLost) lost = PrincessSaveRecord::kNoFewestLost;
    for (uint32_t& time : princess.bestTime) time = PrincessSaveRecord::kNoBestTime;
    for (int stage = 0; stage < kSamplePrincessLastStage; ++stage) {
      princess.bestClass[stage] = kSamplePrincessLastStageSaveClass;
      princess.fewestLost[stage] = static_cast<uint8_t>(stage % 4);
      princess.bestScore[stage] = 2000 + 100 * stage;
      princess.bestTime[stage] = 3600u + 60u * static_cast<uint32_t>(stage);
      // Flags 50 + s: stage s cleared; 100 + s: visited.
      princess.SetFlag(50 + stage);
      princess.SetFlag(100 + stage);
    }
  });
}

void BuildSamplePrincessSaves(SampleTree& tree) {
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSamplePrincessLastStageSave, SamplePrincessLastStageSave());
}

}  // namespace hgtools
