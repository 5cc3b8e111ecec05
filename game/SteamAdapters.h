// The Steam services' narrow achievement store answered by the platform's Steam client.
#pragma once

#include <string>

#include "steam/AchievementStore.h"

class ClientAchievementStore final : public AchievementStore {
 public:
  // The client's name of achievement id: "ACHIEVEMENT_07".
  static std::string AchievementName(int id);

  bool IsLoggedOn() override;
  void RequestCurrentStats() override;
  bool SetAchievement(int id) override;
  void StoreStats() override;
};
