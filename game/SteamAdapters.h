// The Steam services' narrow stores (achievements, cloud files) answered by the platform client.
#pragma once

#include "steam/AchievementStore.h"
#include "steam/RemoteStorage.h"

class SteamClient;

class ClientAchievementStore final : public AchievementStore {
 public:
  explicit ClientAchievementStore(SteamClient& client) : client_(client) {}
  bool IsLoggedOn() override;
  void RequestCurrentStats() override;
  bool SetAchievement(int id) override;
  void StoreStats() override;

 private:
  SteamClient& client_;
};

class ClientRemoteStorage final : public RemoteStorage {
 public:
  explicit ClientRemoteStorage(SteamClient& client) : client_(client) {}
  int32_t FileRead(const char* name, void* data, int32_t size) override;
  bool FileWrite(const char* name, const void* data, int32_t size) override;

 private:
  SteamClient& client_;
};
