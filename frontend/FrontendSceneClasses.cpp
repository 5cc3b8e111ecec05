// The front end's scene bindings.
#include "frontend/FrontendSceneClasses.h"

#include <initializer_list>

#include "frontend/CAnteSeq.h"
#include "frontend/CPreTitle.h"
#include "frontend/CTitle.h"
#include "frontend/CTitleControl.h"
#include "frontend/MoviePersonal.h"
#include "frontend/WarningMessage.h"
#include "runtime/scene/SceneFactory.h"

void RegisterFrontendSceneClasses() {
  RegisterSceneClass<CAnteSeq>(kSceneAnte);
  RegisterSceneClass<CPreTitle>(CPreTitle::kSceneId);
  RegisterSceneClass<MoviePersonal>(MoviePersonal::kSceneId);
  RegisterSceneClass<WarningMessage>(WarningMessage::kSceneId);
  RegisterSceneClass<CTitleControl>(kSceneTitleControl);
  RegisterSceneClass<CTitle>(6);
  // The Steam services' scenes and the options are not built yet: a request
  // for one empties its layer, so the title and the start menu go on.
  for (int id : {80, 90, 96, 97, 98, 99, 100, 105, 107}) SetSceneStandIn(id, kSceneEmpty);
}
