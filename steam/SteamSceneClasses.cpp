// The Steam services' scene bindings.
#include "steam/SteamSceneClasses.h"

#include "runtime/scene/SceneFactory.h"
#include "steam/AutoSaveFile.h"
#include "steam/CGeneralAutoSave.h"
#include "steam/DeleteFileMenu.h"
#include "steam/DistriFileMenu.h"
#include "steam/LoadFileMenu.h"
#include "steam/SaveFileMenu.h"

void RegisterSteamSceneClasses() {
  // One line per scene class, by its id.
  RegisterSceneClass<SaveFileMenu>(SaveFileMenu::kSceneId);
  RegisterSceneClass<LoadFileMenu>(LoadFileMenu::kSceneId);
  RegisterSceneClass<AutoSaveFile>(AutoSaveFile::kSceneId);
  RegisterSceneClass<DistriFileMenu>(DistriFileMenu::kSceneId);
  RegisterSceneClass<DeleteFileMenu>(DeleteFileMenu::kSceneId);
  RegisterSceneClass<CGeneralAutoSave>(CGeneralAutoSave::kSceneId);
}
