// The game's leaderboards, made once from the stage, course and map numbers.
#include "compat/steam/LeaderboardCatalog.h"

#include <cstdio>
#include <map>

namespace compat::steam {
namespace {

constexpr ELeaderboardSortMethod kAscending = k_ELeaderboardSortMethodAscending;
constexpr ELeaderboardSortMethod kDescending = k_ELeaderboardSortMethodDescending;

struct Base {
  const char* name;
  ELeaderboardSortMethod sort;
};

constexpr Base kStageBases[] = {
    {"ClearTimeRank", kAscending}, {"LowestLevel", kAscending}, {"HighestGold", kDescending},
    {"LeastSteps", kAscending},    {"ClearCount", kDescending}, {"HametsuCount", kDescending},
    {"GivingGold", kDescending},   {"LevelupCount", kDescending},
};
constexpr Base kVersusBases[] = {
    {"MultiClearTime", kAscending},
    {"MultiLevel", kDescending},
    {"MultiVictory", kDescending},
    {"MultiPK", kDescending},
};

std::string Named(const char* format, const char* base, int number) {
  char name[128];
  std::snprintf(name, sizeof name, format, base, number);
  return name;
}

struct Catalog {
  std::vector<LeaderboardDefinition> boards;
  std::map<std::string, int, std::less<>> byName;

  Catalog() {
    std::vector<int> stages;
    for (int stage = 0; stage <= 60; ++stage) {
      stages.push_back(stage);
    }
    stages.push_back(100);
    stages.push_back(101);
    for (const Base& base : kStageBases) {
      for (int stage : stages) {
        boards.push_back({Named("%s_%02d", base.name, stage), base.sort});
        boards.push_back({Named("%s_%02d_HARD", base.name, stage), base.sort});
      }
    }
    for (const Base& base : kVersusBases) {
      for (int map = 150; map <= 159; ++map) {
        boards.push_back({Named("%s_%02d", base.name, map), base.sort});
      }
    }
    boards.push_back({"MULTI_VICTORY", kDescending});
    boards.push_back({"WEEKLY_EVIL", kDescending});
    for (size_t i = 0; i < boards.size(); ++i) {
      byName.emplace(boards[i].name, static_cast<int>(i));
    }
  }
};

const Catalog& TheCatalog() {
  static const Catalog catalog;
  return catalog;
}

}  // namespace

const std::vector<LeaderboardDefinition>& BuiltInLeaderboards() { return TheCatalog().boards; }

int FindBuiltInLeaderboard(std::string_view name) {
  const auto& byName = TheCatalog().byName;
  const auto found = byName.find(name);
  return found == byName.end() ? -1 : found->second;
}

}  // namespace compat::steam
