// Starting the stage again from the pause menu.
#include "modes/dori/menu/RetrySelectMenu.h"

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/scene/SceneRequests.h"
#include "world/effect/EffectPool.h"
#include "world/chars/DoriPorts.h"

void RetrySelectMenu::Execute() {
  // The cast gives null when the root is missing or of another type; the field restart is then
  // still requested, without the deferred quest reset.
  if (auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())) {
    root->DeferPauseAction(CDoriZemra::PauseAction::kRetryStage);
  }
  scenes::RequestSubScene(kDoriFieldSceneId, kFieldRetry, "");
  EffectClearAll();
}
