// The delete dialog: the cloud save file goes, without a page.
#include "steam/DeleteFileMenu.h"

#include "compat/steam/SteamApi.h"

DeleteFileMenu::DeleteFileMenu() : FileMenuBase(false) {}

void DeleteFileMenu::StartOperation() {
  if (fileExists_ == 0) return;
  if (compat::steam::ISteamRemoteStorage* storage = compat::steam::SteamRemoteStorage()) {
    storage->FileDelete(kCloudFileName);
  }
}

void DeleteFileMenu::UpdateOperation() { Close(); }
