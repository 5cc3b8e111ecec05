// The pre-stage story scene: what the stage needs loaded and marked, its script, and the way into the battle.
#include "modes/princess/events/CPrincessPreEvent.h"

#include "compat/Log.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/events/PrincessEventLabels.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/tables/TextureFiles.h"

int CPrincessPreEvent::Init(int, const char*) {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  const PRINCESS_MAPSETTING* stage = root != nullptr ? root->currentStage : nullptr;
  const int number = root != nullptr ? static_cast<int>(root->currentStageNumber) : 0;
  // Without a stage setting there is no stage whose words to load.
  if (stage != nullptr) LoadStageCscv(number + 1);
  AttachScripts();
  // A stage past the flags' range is never marked.
  if (!TestPrincessFlag(number + kVisitedFlagBase)) SetPrincessFlag(number + kVisitedFlagBase, true);
  if (const char* label = PreEventLabel(stage)) StartLabel(label);
  LoadPortrait();
  return 0;
}

void CPrincessPreEvent::LoadPortrait() {
  const PrincessSaveRecord* save = GetPrincessSave();
  if (save != nullptr && save->progress < kPictureVariants) LoadTextureFile(kPictureFiles[save->progress], kPictureSlot);
}

void CPrincessPreEvent::Finished() {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->currentStage == nullptr) {
    compat::LogLine("princess pre-stage event: no stage setting, so no battle; back to the stage select");
    princessflow::LeaveFor(kStageSelectSceneId);
    return;
  }
  princessflow::LeaveFor(CPrincessBattle::kSceneId);
}
