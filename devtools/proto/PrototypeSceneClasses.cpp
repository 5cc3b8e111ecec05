// Binds the prototype menus and the install stubs to their scene ids.
#include "devtools/DevToolSceneClasses.h"
#include "devtools/proto/DlcFile.h"
#include "devtools/proto/ProtoStageSelect.h"
#include "devtools/proto/ProtoTopMenu.h"
#include "runtime/scene/SceneFactory.h"

void RegisterPrototypeSceneClasses() {
  RegisterSceneClass<ProtoTopMenu>(ProtoTopMenu::kSceneId);
  RegisterSceneClass<ProtoStageSelect>(ProtoStageSelect::kSceneId);
  RegisterSceneClass<Install>(Install::kSceneId);
  RegisterSceneClass<UnInstall>(UnInstall::kSceneId);
}
