// Binds the design and character viewers to their scene ids.
#include "devtools/DevToolSceneClasses.h"

void RegisterViewerSceneClasses() {}
