// The platform's Steam client behind the Steam services' stores.
#include "game/SteamAdapters.h"

#include "compat/steam/SteamApi.h"

namespace steam = compat::steam;

std::string ClientRemoteStorage::CloudName(const char* name) {
  std::string cloud = name != nullptr ? name : "";
  for (char& c : cloud) {
    if (c == '\\' || c == '/') c = '_';
  }
  return cloud;
}

int32_t ClientRemoteStorage::FileRead(const char* name, void* data, int32_t size) {
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  return storage != nullptr ? storage->FileRead(CloudName(name).c_str(), data, size) : 0;
}

bool ClientRemoteStorage::FileWrite(const char* name, const void* data, int32_t size) {
  steam::ISteamRemoteStorage* storage = steam::SteamRemoteStorage();
  return storage != nullptr && storage->FileWrite(CloudName(name).c_str(), data, size);
}
