// The hero mode's scene bindings.
#include "modes/dori/DoriSceneClasses.h"

#include "modes/dori/CDoriZemra.h"
#include "runtime/scene/SceneFactory.h"

void RegisterDoriSceneClasses() { RegisterSceneClass<CDoriZemra>(kSceneDoriZemra); }
