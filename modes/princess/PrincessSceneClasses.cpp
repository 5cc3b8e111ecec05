// The princess mode's scene bindings.
#include "modes/princess/PrincessSceneClasses.h"

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/scene/SceneFactory.h"

void RegisterPrincessSceneClasses() {
  if (IsSceneBound(CPrincessZemra::kMenuSceneId)) RegisterSceneClass<CPrincessZemra>(CPrincessZemra::kSceneId);
}
