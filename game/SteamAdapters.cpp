// The platform client behind the Steam services' stores.
#include "game/SteamAdapters.h"

#include "platform/shell/SteamClient.h"

bool ClientAchievementStore::IsLoggedOn() { return client_.IsLoggedOn(); }
void ClientAchievementStore::RequestCurrentStats() { client_.RequestCurrentStats(); }
bool ClientAchievementStore::SetAchievement(int id) { return client_.SetAchievement(id); }
void ClientAchievementStore::StoreStats() { client_.StoreStats(); }

int32_t ClientRemoteStorage::FileRead(const char* name, void* data, int32_t size) {
  return client_.FileRead(name, data, size);
}

bool ClientRemoteStorage::FileWrite(const char* name, const void* data, int32_t size) {
  return client_.FileWrite(name, data, size);
}
