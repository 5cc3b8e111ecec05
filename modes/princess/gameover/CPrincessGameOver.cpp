// The princess game over: the backdrop, the wait for the choice, and the way back into the stage or to the stage select.
#include "modes/princess/gameover/CPrincessGameOver.h"

#include <memory>

#include "compat/Log.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/ui/design/UIByName.h"

// Runs the scene from the fade-in to a change of scene: Update counts frames until the wait ends
// or decide is pressed, opens the dialog once, and the dialog's callback passes its value to
// Answer, which picks the next scene.
CPrincessGameOver::CPrincessGameOver() { princessflow::FadeIn(); }

int CPrincessGameOver::Init(int, const char*) {
  if (OpenUIWindow(kBackdropDesign, true) == nullptr) compat::LogLine("princess game over: no design %s", kBackdropDesign);
  Global::State().StopBgm();
  return 0;
}

int CPrincessGameOver::Exit() {
  CloseUIWindow(kBackdropDesign);
  princessflow::QuickFadeOut();
  return 0;
}

int CPrincessGameOver::Update() {
  if (dialogOpened_ != 0) return 0;
  const CWin32Input& input = CWin32Input::Instance();
  const bool decide = input.Accepting() && input.GetKeyState(logical_key::kDecide) == kKeyPressed;
  if (!decide) {
    // Counted before the test, so with 200 wait frames and no decide the dialog opens on the 200th
    // update.
    ++frames_;
    if (frames_ < kWaitFrames) return 0;
  }
  OpenDialog();
  return 0;
}

void CPrincessGameOver::OpenDialog() {
  dialogOpened_ = 1;
  // The callback captures this, so the dialog must not outlive the scene object; SetWindow below
  // takes it over.
  auto dialog = std::make_unique<CPrincessUIDialog>(
      kDialogDesign, -1, this, [this](CPrincessUIDialog&, int32_t value) { return Answer(value); });
  if (!dialog->IsOpen()) compat::LogLine("princess game over: no design %s, no way on", kDialogDesign);
  SetWindow(std::move(dialog));
}

bool CPrincessGameOver::Answer(int32_t value) {
  if (value != kRetry && value != kStageSelect) return false;
  princessflow::LeaveFor(value == kRetry ? kBattleSceneId : kStageSelectSceneId);
  CloseWindow();
  return true;
}
