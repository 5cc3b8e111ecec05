// The evil-lord sample save: an evil lord already named and played once, with the first stage open.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/save/SaveData.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

std::vector<uint8_t> SampleSatanPlayedSave() {
  return SealedSaveBlock([](SaveData& block) {
    FillSampleSaveSettings(block);
    block.satanPlayed = 1;
    SetText(block.satanName, "Dark Lord");
    block.satan.stages[0].state = SatanStageProgress::kOpen;
  });
}

void BuildSampleSatanSaves(SampleTree& tree) {
  tree.AddFile(std::string(kSampleSaveFolder) + "/" + kSampleSatanPlayedSave, SampleSatanPlayedSave());
}

}  // namespace hgtools
