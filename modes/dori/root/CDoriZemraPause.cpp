// The quest root's pause menu: making it, running it with the action a yes asks for, and deleting it.
#include "modes/dori/menu/GameMultiPauseMenu.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"

namespace {

// Game modes 1 to 5 play one fixed stage: their menu has no way back to the world map.
bool OtherMode() {
  const Global* global = Global::Existing();
  return global != nullptr && global->gameMode >= 1 && global->gameMode <= 5;
}

}  // namespace

bool CDoriZemra::MakePauseMenu() {
  DeletePauseMenu();
  pauseAction_ = PauseAction::kNone;
  pauseMenu = new GamePauseMenu(OtherMode());
  pauseMenu->Open(CurrentStage());
  return true;
}

bool CDoriZemra::StepPauseMenu() {
  const bool closed = pauseMenu->Update() == 1;
  const PauseAction action = pauseAction_;
  pauseAction_ = PauseAction::kNone;
  switch (action) {
    case PauseAction::kRetryStage:
      ResetQuest();
      return true;
    case PauseAction::kLeaveForWorldMap:
      ReturnToWorldMap();
      return true;
    case PauseAction::kNone:
      break;
  }
  return closed;
}

void CDoriZemra::OpenOnlinePauseMenu() {
  onlinePauseRequest = 0;
  if (onlinePauseMenu != nullptr) return;
  onlinePauseCloseRequest = 0;
  onlinePauseMenu = new GameMultiPauseMenu();
  onlinePauseMenu->Open(CurrentStage());
}

void CDoriZemra::DeleteOnlinePauseMenu() {
  delete onlinePauseMenu;
  onlinePauseMenu = nullptr;
  onlinePauseCloseRequest = 0;
}

void CDoriZemra::DeletePauseMenu() {
  delete pauseMenu;
  pauseMenu = nullptr;
}
