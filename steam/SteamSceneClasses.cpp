// The Steam services' scene bindings.
#include "steam/SteamSceneClasses.h"

#include "runtime/scene/SceneFactory.h"
#include "steam/CLeaderboards.h"

void RegisterSteamSceneClasses() {
  // One line per scene class, by its id.
  RegisterSceneClass<CLeaderboards>(CLeaderboards::kSceneId);
}
