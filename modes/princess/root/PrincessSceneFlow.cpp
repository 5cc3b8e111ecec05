// The princess scenes' fades and scene changes.
#include "modes/princess/root/PrincessSceneFlow.h"

#include <algorithm>

#include "runtime/Global.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"

namespace princessflow {

void FadeIn() { scenes::FadeFromBlack(kFadeInFrames); }

int QuickFadeOutFrames() {
  constexpr int kFramesAt60Hz = 16;
  // Without a settings record there is no frame rate; a fade of 0 frames
  // would divide its alpha by 0.
  return std::max(1, GetFrameRate() * kFramesAt60Hz / 60);
}

void QuickFadeOut() {
  Global::State().StopBgm();
  scenes::FadeToBlack(QuickFadeOutFrames());
}

void LeaveFor(int sceneId) { scenes::RequestSubScene(sceneId); }

}  // namespace princessflow
