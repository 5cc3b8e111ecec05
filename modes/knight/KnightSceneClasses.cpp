// The knight mode's scene bindings.
#include "modes/knight/KnightSceneClasses.h"

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/select/CKnightStageSelect.h"
#include "runtime/scene/SceneFactory.h"

void RegisterKnightSceneClasses() {
  RegisterSceneClass<CKnightZemra>(CKnightZemra::kSceneId);
  RegisterSceneClass<CKnightStageSelect>(CKnightStageSelect::kSceneId);
  RegisterSceneClass<CKnightBattle>(CKnightBattle::kSceneId);
}
