// Binds the debug menu to their scene ids.
#include "devtools/DevToolSceneClasses.h"

void RegisterDebugMenuSceneClasses() {}
