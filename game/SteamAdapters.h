// The Steam services' narrow stores (achievements, cloud files) answered by the platform's Steam client.
#pragma once

#include <string>

#include "steam/AchievementStore.h"
#include "steam/RemoteStorage.h"

class ClientAchievementStore final : public AchievementStore {
 public:
  // The client's name of achievement id: "ACHIEVEMENT_07".
  static std::string AchievementName(int id);

  bool IsLoggedOn() override;
  void RequestCurrentStats() override;
  bool SetAchievement(int id) override;
  void StoreStats() override;
};

class ClientRemoteStorage final : public RemoteStorage {
 public:
  // Cloud file names hold no folders: the game's "SaveData\name" is kept as
  // "SaveData_name" (either separator becomes '_').
  static std::string CloudName(const char* name);

  int32_t FileRead(const char* name, void* data, int32_t size) override;
  bool FileWrite(const char* name, const void* data, int32_t size) override;
};
