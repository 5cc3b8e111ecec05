// The front end's scene bindings.
#include "frontend/FrontendSceneClasses.h"

#include "frontend/CAnteSeq.h"
#include "runtime/scene/SceneFactory.h"

void RegisterFrontendSceneClasses() { RegisterSceneClass<CAnteSeq>(kSceneAnte); }
