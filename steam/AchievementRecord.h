// AchievementRecord: one achievement's display name, description and achieved flag, and the reading of all 35 from the user's stats.
#pragma once

#include <cstddef>
#include <cstdint>

namespace compat::steam {
class ISteamUserStats;
}

struct AchievementRecord {
  static constexpr int kTextSize = 256;

  char name[kTextSize];
  char desc[kTextSize];
  uint8_t achieved;
};
static_assert(sizeof(AchievementRecord) == 513);

// The game's achievements: ids 0 to 34; 32 is earned by earning all the others.
constexpr int kAchievementCount = 35;
constexpr int kCompletionAchievement = 32;

// The service's name of an achievement id, "ACHIEVEMENT_07", into a buffer of
// at least kAchievementNameSize bytes. Ids outside 0..34 give "".
constexpr size_t kAchievementNameSize = 16;
void FormatAchievementName(int id, char* out);

// Fills the 35 records from the user's stats: each record's achieved flag, and
// its name and description from the display attributes (cut to 255 bytes).
// An achievement the service cannot read gets a cleared record.
void ReadAchievementRecords(compat::steam::ISteamUserStats& stats, AchievementRecord* records);
