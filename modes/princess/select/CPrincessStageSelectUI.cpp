// The stage select's map window: the keys of one frame handed to its scene.
#include "modes/princess/select/CPrincessStageSelectUI.h"

#include "modes/princess/select/CPrincessStageSelect.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"

namespace {

bool StageSelectKeyPressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

}  // namespace

CPrincessStageSelectUI::CPrincessStageSelectUI(CPrincessStageSelect* scene)
    : CPrincessUIWindow(scene, kNullDesign), scene_(scene) {}

void CPrincessStageSelectUI::Update() {
  if (scene_ == nullptr) return;
  if (CWin32Input::Instance().Accepting()) {
    // Both answers replace this window: nothing of it is touched afterwards.
    if (StageSelectKeyPressed(kMenuKey)) {
      scene_->OpenSystemMenu();
      return;
    }
    if (StageSelectKeyPressed(kDecideKey) && scene_->OpenDetail()) return;
    if (StageSelectKeyPressed(kVariantKey)) scene_->CycleVariant();
  }
  scene_->StepMap(repeat_);
}
