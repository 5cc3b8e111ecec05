// The developer scenes' bindings. They are bound in every build; only the debug keys (with the developer tools setting) lead a player to them.
#include "devtools/DevToolSceneClasses.h"

void RegisterDevToolSceneClasses() {
  RegisterDebugMenuSceneClasses();
  RegisterSandboxSceneClasses();
  RegisterViewerSceneClasses();
  RegisterPrototypeSceneClasses();
  RegisterOnlineTestSceneClasses();
}
