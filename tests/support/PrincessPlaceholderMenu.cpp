// The princess menu's stand-in: the opening played on the mode's script stage, then the battle asked for.
#include "tests/support/PrincessPlaceholderMenu.h"

#include "modes/princess/PrincessSceneClasses.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/scene/SceneRequests.h"

namespace hgtest {

int PrincessPlaceholderMenu::Init(int, const char*) {
  scenes::FadeFromBlack(kFadeInFrames);
  scripts_ = std::make_unique<PrincessScriptStage>();
  openingStarted = scripts_->Begin(kOpeningLabel);
  return 0;
}

int PrincessPlaceholderMenu::Exit() {
  scripts_.reset();
  return 0;
}

int PrincessPlaceholderMenu::Update() {
  if (scripts_ == nullptr) return 0;
  scripts_->Step();
  if (!battleAsked && TestPrincessFlag(kOpenedFlag)) {
    battleAsked = true;
    StartTheModeOnce();
    // The stage, as the menu's own stage choice will set it.
    if (CPrincessZemra* root = CPrincessZemra::GetCurrent()) {
      root->currentStage = root->StageRow(stageToStart);
      root->currentStageNumber = static_cast<uint32_t>(stageToStart);
    }
    scenes::RequestSubScene(CPrincessBattle::kSceneId, 0, "");
  }
  return 0;
}

// A save that never started the mode gets its first gold and knights from
// the balance rows, as the mode's own entry will give them.
void PrincessPlaceholderMenu::StartTheModeOnce() {
  PrincessSaveRecord* save = GetPrincessSave();
  if (save == nullptr || (save->stateBits & PrincessSaveRecord::kStarted) != 0) return;
  float gold = 0.0f;
  float knights = 0.0f;
  princessbalance::Read("Init", &gold, 1);
  princessbalance::Read("KnightSupply", &knights, 1);
  save->gold = static_cast<int32_t>(gold);
  save->knightSupply = static_cast<int16_t>(knights);
  save->stateBits |= PrincessSaveRecord::kStarted;
}

int PrincessPlaceholderMenu::Draw() {
  if (scripts_ != nullptr && Global::Existing() != nullptr) scripts_->Draw(Global::Existing()->drawMgr);
  return 0;
}

void RegisterPrincessPlaceholderScenes() {
  RegisterSceneClass<PrincessPlaceholderMenu>(PrincessPlaceholderMenu::kSceneId);
  RegisterPrincessSceneClasses();
}

}  // namespace hgtest
