// The evil-lord mode's scene bindings.
#include "modes/evillord/EvilLordSceneClasses.h"

#include "modes/evillord/battle/CSatanBattle.h"
#include "runtime/scene/SceneFactory.h"

void RegisterEvilLordSceneClasses() {
  RegisterSceneClass<CSatanBattle>(CSatanBattle::kSceneId);
}
