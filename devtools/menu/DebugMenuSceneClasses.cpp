// Binds the debug menu to their scene ids.
#include "devtools/DevToolSceneClasses.h"
#include "devtools/menu/CDebugMenu.h"
#include "runtime/scene/SceneFactory.h"

void RegisterDebugMenuSceneClasses() { RegisterSceneClass<CDebugMenu>(CDebugMenu::kSceneId); }
