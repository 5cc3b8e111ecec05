// Binds the prototype menus to their scene ids.
#include "devtools/DevToolSceneClasses.h"

void RegisterPrototypeSceneClasses() {}
