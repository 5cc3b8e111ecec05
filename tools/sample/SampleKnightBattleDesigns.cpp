// The knight battle's pause menu designs: back to the stage, retry and the stage select, with their confirmations.
#include "tools/sample/SamplePauseMenu.h"
#include "tools/sample/SampleTree.h"

namespace hgtools {

std::vector<uint8_t> SampleKnightBattleDesigns() {
  UIDesignTableWriter table;
  // The knight's designs have names of their own: a design name resolves to
  // the first table of the list that has it.
  AddSamplePauseMenu(table, {"KishiPauseMenu_Control",
                             "KnightBattlePauseMenu",
                             "KnightPauseMenu_Retri",
                             "KnightPauseMenu_Title",
                             {"Back to the stage", "Retry", "Stage select"},
                             "Start this stage again?",
                             "Leave for the stage select?"});
  return table.Bytes();
}

void BuildSampleKnightBattleDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleKnightBattleDesignFile, SampleKnightBattleDesigns());
}

}  // namespace hgtools
