// The knight mode's scene bindings.
#include "modes/knight/KnightSceneClasses.h"

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/result/CKnightResult.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/scene/SceneFactory.h"

void RegisterKnightSceneClasses() {
  RegisterSceneClass<CKnightZemra>(CKnightZemra::kSceneId);
  RegisterSceneClass<CKnightBattle>(CKnightBattle::kSceneId);
  RegisterSceneClass<CKnightResult>(CKnightResult::kSceneId);
}
