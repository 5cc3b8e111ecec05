// Leaving the hero mode for the title.
#include "modes/dori/menu/BackMainMenu.h"

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/scene/SceneRequests.h"

// Stores equipment while the quest root can still be found, then lets the base class carry on;
// Execute later empties the layers before requesting the title.
void BackMainMenu::Confirm() {
  if (auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
      root != nullptr && scenes::LayerHolds(2, CDoriZemra::kWorldMapSceneId)) {
    root->SaveEquipment();
  }
  SelectYesNoMenu::Confirm();
}

void BackMainMenu::Execute() {
  for (int layer = 2; layer <= 4; ++layer) scenes::EmptyLayer(layer);
  scenes::RequestScene(1, kTitleScene, kTitleReason);
}
