// Binds the design and character viewers to their scene ids.
#include "devtools/DevToolSceneClasses.h"
#include "devtools/viewer/CMenuDebug.h"
#include "devtools/viewer/CVobCharaTest.h"
#include "runtime/scene/SceneFactory.h"

void RegisterViewerSceneClasses() {
  RegisterSceneClass<CVobCharaTest>(CVobCharaTest::kSceneId);
  RegisterSceneClass<CMenuDebug>(CMenuDebug::kSceneId);
}
