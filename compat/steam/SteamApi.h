// Start-up, shutdown and the per-frame pump of the Steam stand-in, the service accessors, and the stand-in's own controls.
#pragma once

#include <filesystem>
#include <vector>

#include "compat/steam/ISteamMatchmaking.h"
#include "compat/steam/ISteamNetworking.h"
#include "compat/steam/ISteamRemoteStorage.h"
#include "compat/steam/ISteamUser.h"
#include "compat/steam/ISteamUserStats.h"
#include "compat/steam/SteamCallbacks.h"
#include "compat/steam/SteamOptions.h"

namespace compat::steam {

// Starts the stand-in with CurrentSteamOptions(): the user, the account's
// folder, the stats. False (with a log line) when made to fail; the services
// are then absent. The calling thread becomes the one callbacks run on.
bool SteamAPI_Init();
// Drops every answer not yet delivered and the services; stats not stored are lost.
void SteamAPI_Shutdown();
// One frame: delivers the callbacks and call results due. Main thread only.
void SteamAPI_RunCallbacks();

// The services while the stand-in runs; nullptr otherwise.
ISteamClient* SteamClient();
ISteamUser* SteamUser();
ISteamFriends* SteamFriends();
ISteamApps* SteamApps();
ISteamUtils* SteamUtils();
ISteamUserStats* SteamUserStats();
ISteamRemoteStorage* SteamRemoteStorage();
ISteamMatchmaking* SteamMatchmaking();
ISteamNetworking* SteamNetworking();

// Controls of the stand-in itself, for tests and developer tools.
namespace standin {

bool IsRunning();
// Logs the user off or on while running.
void SetLoggedOn(bool loggedOn);
// <storage root>/<account id>; empty when not running or without storage.
std::filesystem::path AccountFolder();
ENotificationPosition OverlayPosition();
SteamAPIWarningMessageHook_t WarningHook();
// The folder holding the account folders, the boards ("leaderboards/"), the
// shared files ("ugc/") and the local accounts ("accounts"); empty when not
// running or without storage.
std::filesystem::path StorageRoot();

using compat::steam::OverlayRequest;
// The overlay requests since start-up (the last 64), oldest first.
std::vector<OverlayRequest> OverlayRequests();

}  // namespace standin

}  // namespace compat::steam
