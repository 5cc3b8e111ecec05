// The platform's Steam client behind the Steam services' achievement store.
#include "game/SteamAdapters.h"

#include <cstdio>

#include "compat/steam/SteamApi.h"

namespace steam = compat::steam;

std::string ClientAchievementStore::AchievementName(int id) {
  char name[32];
  // Pads to at least two digits: 7 gives ACHIEVEMENT_07 and 123 gives ACHIEVEMENT_123. Even the
  // longest int needs only 24 bytes with the terminator.
  std::snprintf(name, sizeof name, "ACHIEVEMENT_%02d", id);
  return name;
}

bool ClientAchievementStore::IsLoggedOn() {
  steam::ISteamUser* user = steam::SteamUser();
  return user != nullptr && user->BLoggedOn();
}

void ClientAchievementStore::RequestCurrentStats() {
  if (steam::ISteamUserStats* stats = steam::SteamUserStats()) stats->RequestCurrentStats();
}

// False also when there is no stats interface. Steam keeps the unlock in memory until StoreStats()
// sends it.
bool ClientAchievementStore::SetAchievement(int id) {
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  return stats != nullptr && stats->SetAchievement(AchievementName(id).c_str());
}

void ClientAchievementStore::StoreStats() {
  if (steam::ISteamUserStats* stats = steam::SteamUserStats()) stats->StoreStats();
}
