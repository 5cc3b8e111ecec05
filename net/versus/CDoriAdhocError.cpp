// The versus error scene: the lobby left, the message box shown, then the title.
#include "net/versus/CDoriAdhocError.h"

#include "modes/dori/DoriLayers.h"
#include "net/CGameNetWork.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/scene/SceneRequests.h"
#include "world/effect/EffectPool.h"

namespace {

}  // namespace

// Requests a message box in Init, then idles in Update until that box has gone from its layer and
// moves on to the title, with finished_ as the latch that makes this happen once.
CDoriAdhocError::CDoriAdhocError() {
  versusscenes::ResetCamera();
  EffectClearAll();
}

CDoriAdhocError::~CDoriAdhocError() { versusscenes::ResetCamera(); }

int CDoriAdhocError::Init(int, const char*) {
  // The lobby is left before the box is requested, not after it is answered.
  versusscenes::LeaveLobby();
  scenes::RequestScene(dori::kMessageLayer, versusscenes::kMessageBoxSceneId, kMessage, "");
  scenes::FadeFromBlack(kFadeFrames);
  return 0;
}

int CDoriAdhocError::Update() {
  if (finished_ || versusscenes::LayerBusyWith(dori::kMessageLayer, versusscenes::kMessageBoxSceneId)) return 0;
  versusscenes::LeaveToTitle();
  finished_ = true;
  return 0;
}
