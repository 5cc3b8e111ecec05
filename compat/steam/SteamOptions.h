// Who the Steam stand-in's user is, where their data lives, which stats exist and which faults to show; from the environment or set by tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compat/steam/HubAddress.h"
#include "compat/steam/SteamFaults.h"

namespace compat::steam {

struct StatDefinition {
  std::string name;
  bool isFloat = false;
};

struct AchievementDefinition {
  std::string name;         // the API name, e.g. "ACHIEVEMENT_00"
  std::string displayName;  // the "name" display attribute
  std::string description;  // the "desc" display attribute
};

// The stats and achievements that exist; any other name is refused.
struct StatsSchema {
  std::vector<StatDefinition> stats;
  std::vector<AchievementDefinition> achievements;

  // The game's own: the per-stage counters (normal and hard), the versus
  // counters, "TotalPlayNum", "GameTaste", and achievements 00 to 34.
  static StatsSchema Game();
};

struct SteamOptions {
  bool failInit = false;
  uint32_t accountId = 1;
  // Empty: the name the accounts file gives the account, else "Player".
  std::string personaName;
  std::string language = "english";
  uint32_t appId = 1;
  bool loggedOn = true;
  // The folder holding one folder per account; empty: the default below.
  std::string storageRoot;
  int64_t quotaBytes = 100 * 1024 * 1024;
  FaultMap faults;
  StatsSchema schema = StatsSchema::Game();
  // The hub SteamAPI_Init connects to; none: lobbies and packets fail. The
  // environment's default is the loopback one on kDefaultHubPort.
  std::optional<HubAddress> hub;
  // A hub the process starts itself (LAN play) and connects to instead; port 0
  // lets the system pick one.
  std::optional<HubAddress> hubListen;
  // How long start-up waits for the hub's welcome before it runs without one.
  uint32_t hubConnectWaitMs = 1000;
};

// $XDG_DATA_HOME/hourglass, else ~/.local/share/hourglass; empty when neither
// variable is set.
std::string DefaultStorageRoot();

// The options the HOURGLASS_STEAM_... variables give; a bad value keeps the
// default, with a log line.
SteamOptions SteamOptionsFromEnvironment();

// Options for the next SteamAPI_Init (tests); std::nullopt returns to the environment's.
void UseSteamOptions(std::optional<SteamOptions> options);
// What the next SteamAPI_Init will use.
SteamOptions CurrentSteamOptions();

}  // namespace compat::steam
