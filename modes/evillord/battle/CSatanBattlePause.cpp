// The evil-lord battle's pause menu: back to play, retry, or leave for the stage select.
#include "modes/evillord/battle/BattlePauseMenu.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/YesNoCursor.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"

namespace {

constexpr const char* kPauseControlDesign = "SatanPauseMenu_Control";
constexpr const char* kPauseMenuDesign = "SatanPauseMenu";
constexpr const char* kPauseRetryDesign = "SatanPauseMenu_Retri";
constexpr const char* kPauseTitleDesign = "SatanPauseMenu_Title";
constexpr int kPauseStageSelectScene = 55;
constexpr int kPauseRetryState = 16;
constexpr int kPauseMenuState = 5;

// Gives null for a null owner or one that is another kind of sequence, which the window handler
// takes as nothing to do.
CSatanBattle* PauseBattleOf(CSeqSkeleton* owner) { return dynamic_cast<CSatanBattle*>(owner); }

}  // namespace

// Depths and choice are reset before the window opens, so a new battle does not start with an old
// menu's state. The handlers receive this battle back as their owner.
void CSatanBattle::SetupPauseMenu() {
  menuDepth = 0;
  previousDepth = 0;
  choice = -1;
  pauseRoot = OpenUIWindow(kPauseControlDesign, true);
  // Without the control window no handlers are set, and pauseRoot stays null.
  if (pauseRoot == nullptr) return;
  CBaseUI::FireChild(pauseRoot, "OpenWindow");
  SetUIWindowHandler(kPauseMenuDesign, &CSatanBattle::OnPauseMenu, 0, this);
  SetUIWindowHandler(kPauseRetryDesign, &CSatanBattle::OnRetryConfirm, 0, this);
  SetUIWindowHandler(kPauseTitleDesign, &CSatanBattle::OnTitleConfirm, 0, this);
}

// Update calls this once in state 4 and then UpdatePauseMenu each frame in state 5. The shared
// helpers change the battle's own depths and choice through the pointers.
void CSatanBattle::OpenPauseMenu() { battlepause::Open(pauseRoot, &menuDepth, &previousDepth, &choice); }

// Depth 0 or less ends the menu: the state machine closes it.
void CSatanBattle::UpdatePauseMenu() { battlepause::Step(pauseRoot, &menuDepth, &previousDepth, &choice); }

// Update calls this in state 16, then waits in state 17 until the fade has ended before it asks
// for the retry scene.
void CSatanBattle::StartRetryFade() { battlepause::CloseForRetry(pauseRoot); }

// Resets the menu's column, not the choice field that the confirmations use.
void CSatanBattle::ClearChoice() { menuColumn = 0; }

void CSatanBattle::UpdateMenuColumn() {
  // Only the top level listens: a confirmation above it has the keys.
  battlepause::StepColumn(FindUIWindow(kPauseMenuDesign), pauseRoot, &menuColumn, &menuDepth,
                          state == kPauseMenuState && menuDepth == battlepause::kTopLevel);
}

// The confirmations share the event script's two-answer cursor.
int CSatanBattle::UpdateYesNo(CBaseUI* design) { return YesNoCursor::Step(design, &choice); }

int CSatanBattle::OnPauseMenu(int message, int32_t, CSeqSkeleton* owner, CBaseUI*) {
  CSatanBattle* battle = PauseBattleOf(owner);
  if (battle == nullptr) return 0;
  // The column goes back to 0 before it is stepped below, so a menu opened again starts at its
  // first column.
  if (message == battlepause::kMessageOpen) battle->ClearChoice();
  battle->UpdateMenuColumn();
  return 0;
}

namespace {

// The retry and title confirmations differ only in what yes does, so that is passed in. Both
// listen in the pause menu's state and move the cursor through UpdateYesNo.
template <class OnYes>
int PauseConfirm(int message, CSeqSkeleton* owner, CBaseUI* node, OnYes onYes) {
  return battlepause::ConfirmFrame<CSatanBattle>(
      message, owner, node, kPauseMenuState, [](CSatanBattle& battle, CBaseUI* design) { return battle.UpdateYesNo(design); },
      onYes);
}

}  // namespace

int CSatanBattle::OnRetryConfirm(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  // Yes only sets the state; the fade, the wait and the request for the retry scene follow in
  // Update from state 16 on.
  return PauseConfirm(message, owner, node, [](CSatanBattle& battle) { battle.state = kPauseRetryState; });
}

// Yes asks for the stage select directly and leaves the battle's state alone.
int CSatanBattle::OnTitleConfirm(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  return PauseConfirm(message, owner, node,
                      [](CSatanBattle&) { battlepause::LeaveForStageSelect(kPauseStageSelectScene); });
}
