// The evil-lord game over: the wait before its dialog, the choice between the battle again and the stage select, and the fade that leads away.
#include "modes/evillord/gameover/CSatanGameOver.h"

#include "modes/evillord/root/SatanSceneFlow.h"
#include "modes/evillord/root/SatanYesNoDialog.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"

CSatanGameOver::CSatanGameOver() : CSatanGameOver(kControlDesign, kDialogDesign, kMusic) {}

CSatanGameOver::CSatanGameOver(const char* controlDesign, const char* dialogDesign, const char* music)
    : dialogDesign_(dialogDesign), music_(music) {
  scenes::FadeFromBlack(kFadeFrames);
  decideKey = logical_key::kDecide;
  cancelKey = logical_key::kCancel;
  // The battle names the design; a request without one opens it all the same.
  SetDesignName(controlDesign);
}

int CSatanGameOver::OnOpen(int, const char*, CBaseUI*) {
  HookDialog();
  PlayBGM(music_);
  return 0;
}

void CSatanGameOver::HookDialog() {
  if (dialogHooked_ || FindUIWindow(dialogDesign_) == nullptr) return;
  SetUIWindowHandler(dialogDesign_, &SatanYesNoDialogCallback, 0, this);
  dialogHooked_ = true;
}

int CSatanGameOver::OnClose(CBaseUI*) {
  StopBGM();
  return 0;
}

void CSatanGameOver::OnUpdate(bool, bool) {
  // A design that opens its dialog with a later step gets the cursor then.
  HookDialog();
  if (StepCounter() != 0) return;
  if (++frames_ > kWaitFrames) Step(true);
}

bool CSatanGameOver::OnYesNoDecide(int choice) {
  toStageSelect_ = choice == kChoiceNo;
  CBaseUI::FireChild(GetRootNode(), "Close");
  return true;
}

void CSatanGameOver::RequestNextScene() {
  StopBGM();
  if (toStageSelect_) {
    scenes::RequestSubScene(satanflow::kStageSelectSceneId, 0, "");
    CPostSeq::SetFade(satanflow::kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kWhiteFadeFrames);
  } else {
    scenes::RequestSubScene(satanflow::kBattleSceneId, 0, "");
  }
}
