// The opening scene: the "Opening" script, then the first stage chosen and its battle started.
#include "modes/princess/entry/CPrincessOpening.h"

#include "compat/Log.h"
#include "modes/evillord/root/SatanSceneFlow.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessSceneFlow.h"

int CPrincessOpening::Init(int, const char*) {
  AttachScripts();
  StartLabel(kLabel);
  return 0;
}

void CPrincessOpening::Finished() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root != nullptr) {
    root->currentStage = root->StageRow(0);
    root->currentStageNumber = 0;
  }
  if (root == nullptr || root->currentStage == nullptr) {
    compat::LogLine("princess opening: the stage settings hold no stage, so no battle; back to the mode select");
    satanflow::ReturnToModeSelect();
    return;
  }
  // The first battle comes without the story scene that loads her picture,
  // and its result shows her.
  CPrincessPreEvent::LoadPortrait();
  princessflow::LeaveFor(CPrincessBattle::kSceneId);
}
