// Start-up, shutdown and the per-frame pump of the Steam stand-in, the service accessors, and the stand-in's own controls.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <vector>

#include "compat/steam/HubAddress.h"
#include "compat/steam/ISteamMatchmaking.h"
#include "compat/steam/ISteamNetworking.h"
#include "compat/steam/ISteamRemoteStorage.h"
#include "compat/steam/ISteamUser.h"
#include "compat/steam/ISteamUserStats.h"
#include "compat/steam/SteamCallbacks.h"
#include "compat/steam/SteamOptions.h"

namespace compat::steam {

class Hub;
class HubClient;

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

// The process's own hub, serviced by SteamAPI_RunCallbacks and PumpUntilIdle.
// Listens on the address (port 0: the system picks one); the port bound, 0
// when it cannot listen. A hub already started is kept and its port returned.
uint16_t StartHub(const HubAddress& address = HubAddress{"127.0.0.1", 0});
// Stops the process's hub: every client of it loses it.
void StopHub();
// nullptr when none runs.
Hub* EmbeddedHub();
// The process's hub treats the account's connection as dead at once.
void CutMember(uint32_t account);
// The stand-in's own client; nullptr when not running or without a hub.
HubClient* OwnHubClient();
// Services the process's hub, the stand-in's client and `clients` until
// nothing moved for a few rounds (bounded: about three seconds at most).
// Callbacks are still delivered only by SteamAPI_RunCallbacks.
bool PumpUntilIdle(std::initializer_list<HubClient*> clients = {});

}  // namespace standin

}  // namespace compat::steam
