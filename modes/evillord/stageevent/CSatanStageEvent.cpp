// The evil-lord stage event page: its caption and picture, and decide leading on.
#include "modes/evillord/stageevent/CSatanStageEvent.h"

#include "modes/evillord/root/SatanSceneFlow.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/TextureFiles.h"

int CSatanStageEvent::Update() {
  if (CWin32Input::Instance().GetKeyState(logical_key::kDecide) != kKeyPressed) return 0;
  PlaySE(CSoundMgr::kDecide);
  // The intermission scene this page once led to does not exist: the stage
  // select takes its place, so layer 2 is never left empty.
  scenes::RequestSubScene(satanflow::kStageSelectSceneId, 0, "");
  return 0;
}

int CSatanStageEvent::Draw() {
  DrawTextSlot(kCaptionSlot, kCaptionX, 0.0f, kCaptionDepth, kCaptionScale, satanflow::kWhite);
  DrawSprite(kPictureLayer, GetTextureIdByFile(kPicture), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kScreenWidth, kScreenHeight,
             0.0f, 0.0f, kSourceWidth, kSourceHeight, satanflow::kWhite, 0);
  return 0;
}
