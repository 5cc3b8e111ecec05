// Achievement names and the reading of the records from the user's stats.
#include "steam/AchievementRecord.h"

#include <cstdio>

#include "compat/steam/ISteamUserStats.h"
#include "runtime/util/StringUtil.h"

// Turns achievement ids into the names the service knows them by and uses those names to fill an
// array in id order, so records[id] belongs to achievement id.
void FormatAchievementName(int id, char* out) {
  if (id < 0 || id >= kAchievementCount) {
    out[0] = '\0';
    return;
  }
  // The prefix takes 12 characters, the two digits and the terminator 3 more, so ids up to 34 use
  // 15 of the 16 bytes.
  std::snprintf(out, kAchievementNameSize, "ACHIEVEMENT_%02d", id);
}

void ReadAchievementRecords(compat::steam::ISteamUserStats& stats, AchievementRecord* records) {
  char name[kAchievementNameSize];
  for (int id = 0; id < kAchievementCount; ++id) {
    AchievementRecord& record = records[id];
    FormatAchievementName(id, name);
    bool achieved = false;
    if (stats.GetAchievement(name, &achieved)) {
      record.achieved = achieved ? 1 : 0;
      CopyUtf8(record.name, sizeof record.name, stats.GetAchievementDisplayAttribute(name, "name"));
      CopyUtf8(record.desc, sizeof record.desc, stats.GetAchievementDisplayAttribute(name, "desc"));
    } else {
      record.name[0] = '\0';
      record.desc[0] = '\0';
    }
  }
}
