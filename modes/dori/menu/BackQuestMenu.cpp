// Leaving the stage for the world map from the pause menu.
#include "modes/dori/menu/BackQuestMenu.h"

#include "modes/dori/root/CDoriZemra.h"
#include "world/chars/DoriPorts.h"

void BackQuestMenu::Execute() {
  if (auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())) {
    root->DeferPauseAction(CDoriZemra::PauseAction::kLeaveForWorldMap);
  }
}
