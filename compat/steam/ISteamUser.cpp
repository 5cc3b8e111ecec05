// Persona names and rich presence of the local user.
#include "compat/steam/ISteamUser.h"

#include <cstring>

namespace compat::steam {

const char* ISteamFriends::GetFriendPersonaName(CSteamID id) const {
  return id == session_.user ? session_.options.personaName.c_str() : "";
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
