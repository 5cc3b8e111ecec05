// The leaderboards the game uses: their names and sort orders, built into the stand-in (nothing else creates a board).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compat/steam/SteamTypes.h"

namespace compat::steam {

struct LeaderboardDefinition {
  std::string name;
  ELeaderboardSortMethod sort = k_ELeaderboardSortMethodNone;
};

// The per-stage boards "ClearTimeRank", "LowestLevel", "HighestGold",
// "LeastSteps", "ClearCount", "HametsuCount", "GivingGold" and "LevelupCount"
// for stages 0-60, 100 and 101 ("%s_%02d" and "%s_%02d_HARD"); the versus
// boards "MultiClearTime", "MultiLevel", "MultiVictory" and "MultiPK" for maps
// 150-159; "MULTI_VICTORY" and "WEEKLY_EVIL". The clear times, the lowest
// level and the fewest steps sort ascending (the lowest is the best),
// everything else descending.
const std::vector<LeaderboardDefinition>& BuiltInLeaderboards();

// The board's index in BuiltInLeaderboards(), or -1 when the game has no such board.
int FindBuiltInLeaderboard(std::string_view name);

}  // namespace compat::steam
