// The scene factory bindings of online versus play.
#include "net/versus/VersusSceneClasses.h"

#include "net/versus/CAdHocInitializer.h"
#include "net/versus/CDoriAdhocClear.h"
#include "net/versus/CDoriAdhocError.h"
#include "net/versus/CDoriAdhocGameover.h"
#include "net/versus/CDoriAdhocStageSelect.h"
#include "runtime/scene/SceneFactory.h"

// Ties five versus scene classes to their own kSceneId in the scene factory, so a scene requested
// by number can be built. It has to run before the first request for one of these ids.
void RegisterVersusSceneClasses() {
  RegisterSceneClass<CAdHocInitializer>(CAdHocInitializer::kSceneId);
  RegisterSceneClass<CDoriAdhocStageSelect>(CDoriAdhocStageSelect::kSceneId);
  RegisterSceneClass<CDoriAdhocGameover>(CDoriAdhocGameover::kSceneId);
  RegisterSceneClass<CDoriAdhocClear>(CDoriAdhocClear::kSceneId);
  RegisterSceneClass<CDoriAdhocError>(CDoriAdhocError::kSceneId);
}
