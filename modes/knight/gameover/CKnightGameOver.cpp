// The knight game over's way on: the trap making, or the stage select with a fade from white.
#include "modes/knight/gameover/CKnightGameOver.h"

#include "modes/evillord/root/SatanSceneFlow.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"

CKnightGameOver::CKnightGameOver() : CSatanGameOver(kKnightControlDesign, kKnightDialogDesign, kKnightMusic) {}

void CKnightGameOver::RequestNextScene() {
  StopBGM();
  if (StageSelectChosen()) {
    scenes::RequestSubScene(CKnightZemra::kStageSelectSceneId, 0, "");
    CPostSeq::SetFade(satanflow::kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kWhiteFadeFrames);
  } else {
    scenes::RequestSubScene(kTrapMakeSceneId, 0, "");
  }
}
