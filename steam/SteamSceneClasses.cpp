// The Steam services' scene bindings.
#include "steam/SteamSceneClasses.h"

#include "runtime/scene/SceneFactory.h"
#include "steam/AutoSaveFile.h"
#include "steam/CGeneralAutoSave.h"
#include "steam/CLeaderboards.h"
#include "steam/CSteamAchievement.h"
#include "steam/DeleteFileMenu.h"
#include "steam/DistriFileMenu.h"
#include "steam/LoadFileMenu.h"
#include "steam/SaveFileMenu.h"
#include "steam/SteamLoggedon.h"

// Binds the nine Steam scene classes to the scene factory, each under the id its own class
// declares, so a further scene needs its header included and one more line here.
void RegisterSteamSceneClasses() {
  // One line per scene class, by its id.
  RegisterSceneClass<SaveFileMenu>(SaveFileMenu::kSceneId);
  RegisterSceneClass<LoadFileMenu>(LoadFileMenu::kSceneId);
  RegisterSceneClass<AutoSaveFile>(AutoSaveFile::kSceneId);
  RegisterSceneClass<DistriFileMenu>(DistriFileMenu::kSceneId);
  RegisterSceneClass<DeleteFileMenu>(DeleteFileMenu::kSceneId);
  RegisterSceneClass<CGeneralAutoSave>(CGeneralAutoSave::kSceneId);
  RegisterSceneClass<CAchievementSeqManager>(CAchievementSeqManager::kSceneId);
  // The id is 105, the same constant SteamLoggedon::Update uses to find its own layer, so both
  // must agree.
  RegisterSceneClass<SteamLoggedon>(SteamLoggedon::kSceneId);
  RegisterSceneClass<CLeaderboards>(CLeaderboards::kSceneId);
}
