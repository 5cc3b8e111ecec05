// The knight mode's scene bindings.
#include "modes/knight/KnightSceneClasses.h"

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/trapmake/CKnightTrapMake.h"
#include "runtime/scene/SceneFactory.h"

void RegisterKnightSceneClasses() {
  RegisterSceneClass<CKnightZemra>(CKnightZemra::kSceneId);
  RegisterSceneClass<CKnightTrapMake>(CKnightTrapMake::kSceneId);
  RegisterSceneClass<CKnightBattle>(CKnightBattle::kSceneId);
}
