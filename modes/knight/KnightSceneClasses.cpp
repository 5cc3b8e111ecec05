// The knight mode's scene bindings.
#include "modes/knight/KnightSceneClasses.h"

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/ending/CKnightEnding.h"
#include "modes/knight/gameover/CKnightGameOver.h"
#include "modes/knight/naming/CKnightNaming.h"
#include "modes/knight/result/CKnightResult.h"
#include "modes/knight/retry/CKnightRetry.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/select/CKnightStageSelect.h"
#include "modes/knight/total/CknighTotalResult.h"
#include "modes/knight/trapmake/CKnightTrapMake.h"
#include "runtime/scene/SceneFactory.h"

// Binds the knight mode's scene classes to their scene ids in the scene factory, one independent
// call for each class. Each id comes from the class's own constant, so a number is changed in the
// class and not here.
void RegisterKnightSceneClasses() {
  RegisterSceneClass<CKnightZemra>(CKnightZemra::kSceneId);
  RegisterSceneClass<CKnightNaming>(CKnightNaming::kSceneId);
  RegisterSceneClass<CKnightStageSelect>(CKnightStageSelect::kSceneId);
  RegisterSceneClass<CKnightTrapMake>(CKnightTrapMake::kSceneId);
  // This id is 60, and CKnightBattle::Running looks for the same constant on layer 2, so the
  // registration and that lookup stay in step.
  RegisterSceneClass<CKnightBattle>(CKnightBattle::kSceneId);
  RegisterSceneClass<CKnightResult>(CKnightResult::kSceneId);
  RegisterSceneClass<CKnightGameOver>(CKnightGameOver::kSceneId);
  RegisterSceneClass<CKnightRetry>(CKnightRetry::kSceneId);
  RegisterSceneClass<CKnightEnding>(CKnightEnding::kSceneId);
  RegisterSceneClass<CknighTotalResult>(CknighTotalResult::kSceneId);
}
