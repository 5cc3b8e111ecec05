// Binds the sandboxes to their scene ids.
#include "devtools/DevToolSceneClasses.h"

void RegisterSandboxSceneClasses() {}
