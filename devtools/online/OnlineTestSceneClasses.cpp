// Binds the online test scenes to their scene ids.
#include "devtools/DevToolSceneClasses.h"

void RegisterOnlineTestSceneClasses() {}
