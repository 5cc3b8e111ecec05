// The evil-lord mode's scene bindings.
#include "modes/evillord/EvilLordSceneClasses.h"

#include "runtime/scene/SceneFactory.h"

void RegisterEvilLordSceneClasses() {}
