// The running Steam stand-in's shared state: the user, the options in force and the account's folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compat/steam/AccountsFile.h"
#include "compat/steam/SteamOptions.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

class HubClient;

// One ActivateGameOverlayToUser the stand-in was asked for.
struct OverlayRequest {
  std::string dialog;  // e.g. "steamid"
  CSteamID user;
};

struct SteamSession {
  SteamOptions options;
  CSteamID user;
  bool loggedOn = true;
  // <storage root>/<account id>; empty when no storage could be made.
  std::filesystem::path accountFolder;
  // The folder holding the account folders and what the accounts share:
  // boards, shared files and the accounts file; empty without storage.
  std::filesystem::path storageRoot;
  // The local accounts (read at start-up) and the user's friends among them.
  AccountsFile accounts;
  std::vector<uint32_t> friendIds;
  std::vector<OverlayRequest> overlayRequests;
  ENotificationPosition overlayPosition = k_EPositionBottomRight;
  SteamAPIWarningMessageHook_t warningHook = nullptr;
  std::map<std::string, std::string, std::less<>> richPresence;
  // The hub connection, owned by the running stand-in; nullptr without a hub.
  HubClient* hub = nullptr;
  bool hubWarned = false;

  // The hub client when connected; nullptr (with a log line the first time) otherwise.
  HubClient* Hub(const char* call);
};

}  // namespace compat::steam
