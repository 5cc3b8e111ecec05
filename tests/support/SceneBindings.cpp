// Undoing the scene bindings of a started game.
#include "tests/support/SceneBindings.h"

#include "runtime/scene/SceneFactory.h"
#include "runtime/services/HostEffects.h"
#include "world/chars/DoriPorts.h"

namespace hgtest {

void ForgetSceneBindings() {
  UnregisterAllSceneClasses();
  SetDoriStatusWindowFactory(nullptr);
  SetHostEffectsSwitch(nullptr);
}

}  // namespace hgtest
