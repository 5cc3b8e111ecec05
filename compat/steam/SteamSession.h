// The running Steam stand-in's shared state: the user, the options in force and the account's folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "compat/steam/SteamOptions.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

struct SteamSession {
  SteamOptions options;
  CSteamID user;
  bool loggedOn = true;
  // <storage root>/<account id>; empty when no storage could be made.
  std::filesystem::path accountFolder;
  ENotificationPosition overlayPosition = k_EPositionBottomRight;
  SteamAPIWarningMessageHook_t warningHook = nullptr;
  std::map<std::string, std::string, std::less<>> richPresence;
};

}  // namespace compat::steam
