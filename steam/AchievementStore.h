// AchievementStore: the user-stats service the achievement writer talks to, as narrow as it uses it.
#pragma once

class AchievementStore {
 public:
  virtual ~AchievementStore() = default;
  virtual bool IsLoggedOn() = 0;
  // Asks for the user's current stats; the answer arrives as a callback.
  virtual void RequestCurrentStats() = 0;
  // Marks achievement id unlocked; false when the service refused it.
  virtual bool SetAchievement(int id) = 0;
  // Stores the stats and achievements set so far.
  virtual void StoreStats() = 0;
};
