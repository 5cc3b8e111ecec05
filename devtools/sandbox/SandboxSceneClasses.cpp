// Binds the sandboxes to their scene ids.
#include "devtools/DevToolSceneClasses.h"
#include "devtools/sandbox/CTamvelSandbox.h"
#include "devtools/sandbox/CTestSandbox.h"
#include "runtime/scene/SceneFactory.h"

void RegisterSandboxSceneClasses() {
  RegisterSceneClass<CTamvelSandbox>(CTamvelSandbox::kSceneId);
  RegisterSceneClass<CTestSandbox>(CTestSandbox::kSceneId);
}
