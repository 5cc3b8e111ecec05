// Persona names, the friends among the local accounts, the overlay stand-in and rich presence of the local user.
#include "compat/steam/ISteamUser.h"

#include <cstring>

#include "compat/Log.h"
#include "compat/steam/HubClient.h"
#include "compat/steam/SteamFaults.h"

namespace compat::steam {

const char* ISteamFriends::GetFriendPersonaName(CSteamID id) const {
  if (Failing("GetFriendPersonaName")) {
    return "";
  }
  if (id == session_.user) {
    return session_.options.personaName.c_str();
  }
  if (id != CSteamID::ForUser(id.GetAccountID())) {
    return "";  // not a user of this universe
  }
  // A name the hub gave is the user's own word; the accounts file's may be old.
  if (session_.hub != nullptr && session_.hub->NameOf(id.GetAccountID())[0] != '\0') {
    return session_.hub->NameOf(id.GetAccountID());
  }
  const LocalAccount* account = session_.accounts.Find(id.GetAccountID());
  return account == nullptr ? "" : account->personaName.c_str();
}

int ISteamFriends::GetFriendCount(int friendFlags) const {
  if (Failing("GetFriendCount") || (friendFlags & k_EFriendFlagImmediate) == 0) {
    return 0;
  }
  return static_cast<int>(session_.friendIds.size());
}

CSteamID ISteamFriends::GetFriendByIndex(int index, int friendFlags) const {
  if (Failing("GetFriendByIndex") || (friendFlags & k_EFriendFlagImmediate) == 0 || index < 0 ||
      static_cast<size_t>(index) >= session_.friendIds.size()) {
    return CSteamID();
  }
  return CSteamID::ForUser(session_.friendIds[static_cast<size_t>(index)]);
}

void ISteamFriends::ActivateGameOverlayToUser(const char* dialog, CSteamID id) {
  const std::string name = dialog == nullptr ? std::string() : std::string(dialog).substr(0, 64);
  const uint64_t value = id.ConvertToUint64();
  LogLine("overlay \"%s\" for %08x-%08x asked for (the stand-in has no overlay)", name.c_str(),
          static_cast<unsigned>(value >> 32), static_cast<unsigned>(value));
  // The newest are what tests ask about; a long session keeps only those.
  constexpr size_t kKept = 64;
  if (session_.overlayRequests.size() >= kKept) {
    session_.overlayRequests.erase(session_.overlayRequests.begin());
  }
  session_.overlayRequests.push_back({name, id});
}

bool ISteamFriends::SetRichPresence(const char* key, const char* value) {
  if (key == nullptr || key[0] == '\0' || std::strlen(key) > 64) {
    return false;
  }
  if (value == nullptr || value[0] == '\0') {
    session_.richPresence.erase(std::string(key));
    return true;
  }
  if (std::strlen(value) > 256) {
    return false;
  }
  session_.richPresence[key] = value;
  return true;
}

const char* ISteamFriends::GetFriendRichPresence(CSteamID id, const char* key) const {
  if (id != session_.user || key == nullptr) {
    return "";
  }
  const auto found = session_.richPresence.find(std::string_view(key));
  return found == session_.richPresence.end() ? "" : found->second.c_str();
}

}  // namespace compat::steam
