// The knight battle's pause menu: back to the stage, retry, or leave for the stage select; effects freeze while it is open.
#include "modes/evillord/battle/BattlePauseMenu.h"
#include "modes/evillord/events/YesNoCursor.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "runtime/services/HostEffects.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"

namespace {

constexpr const char* kPauseKnightMenu = "KnightBattlePauseMenu";

CKnightBattle* PauseKnightBattleOf(CSeqSkeleton* owner) { return dynamic_cast<CKnightBattle*>(owner); }

// The confirmations answer with the two-answer cursor over "Yes", "No" and "NULL".
template <class OnYes>
int PauseKnightConfirm(int message, CSeqSkeleton* owner, CBaseUI* node, OnYes onYes) {
  return battlepause::ConfirmFrame<CKnightBattle>(
      message, owner, node, CKnightBattle::kStatePause,
      [](CKnightBattle& battle, CBaseUI* design) { return battle.UpdateYesNoNull(design); }, onYes);
}

}  // namespace

void CKnightBattle::OpenPauseMenu() {
  battlepause::Open(pauseRoot, &menuDepth, &previousDepth, &choice);
  SwitchHostEffects(false);
}

void CKnightBattle::UpdatePauseMenu() {
  battlepause::Step(pauseRoot, &menuDepth, &previousDepth, &choice);
  if (menuDepth <= 0) state = kStatePauseClose;
}

void CKnightBattle::ClosePauseMenu() {
  CBaseUI::FireChild(pauseRoot, "CloseMenu");
  SwitchHostEffects(true);
  state = kStateEvents;
}

void CKnightBattle::StartRetryFade() { battlepause::CloseForRetry(pauseRoot); }

// The menu keeps its column in the work number of its design.
void CKnightBattle::ClearChoice() { battlepause::ClearWorkNum(FindUIWindow(kPauseKnightMenu)); }

void CKnightBattle::UpdateMenuColumn() {
  CBaseUI* menu = FindUIWindow(kPauseKnightMenu);
  if (menu == nullptr || menu->Record() == nullptr) return;
  // Only the item list listens: a confirmation above it has the keys.
  battlepause::StepColumn(menu, pauseRoot, &menu->Record()->workNum, &menuDepth,
                          state == kStatePause && menuDepth == battlepause::kTopLevel);
}

int CKnightBattle::UpdateYesNo(CBaseUI* design) { return YesNoCursor::Step(design, &choice); }

// The confirmations share the event script's two-answer cursor.
int CKnightBattle::UpdateYesNoNull(CBaseUI* design) { return YesNoCursor::Step(design, &choice); }

int CKnightBattle::OnPauseMenu(int message, int32_t, CSeqSkeleton* owner, CBaseUI*) {
  CKnightBattle* battle = PauseKnightBattleOf(owner);
  if (battle == nullptr) return 0;
  if (message == battlepause::kMessageOpen) battle->ClearChoice();
  battle->UpdateMenuColumn();
  return 0;
}

int CKnightBattle::OnRetryConfirm(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  return PauseKnightConfirm(message, owner, node, [](CKnightBattle& battle) { battle.state = kStateRetryFade; });
}

int CKnightBattle::OnTitleConfirm(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  return PauseKnightConfirm(message, owner, node,
                            [](CKnightBattle&) { battlepause::LeaveForStageSelect(kStageSelectScene); });
}
