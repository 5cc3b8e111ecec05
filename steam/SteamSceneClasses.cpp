// The Steam services' scene bindings.
#include "steam/SteamSceneClasses.h"

#include "runtime/scene/SceneFactory.h"
#include "steam/CLeaderboards.h"
#include "steam/CSteamAchievement.h"
#include "steam/SteamLoggedon.h"

void RegisterSteamSceneClasses() {
  // One line per scene class, by its id.
  RegisterSceneClass<CAchievementSeqManager>(CAchievementSeqManager::kSceneId);
  RegisterSceneClass<SteamLoggedon>(SteamLoggedon::kSceneId);
  RegisterSceneClass<CLeaderboards>(CLeaderboards::kSceneId);
}
