// Sample Steam stand-in folder ("steamdata/", a storage root beside res/): local accounts and friends, filled boards and a shared ghost run.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/SampleTree.h"
#include "tools/writers/AccountsFileWriter.h"
#include "tools/writers/GhostFileWriter.h"
#include "tools/writers/LeaderboardFileWriter.h"

namespace hgtools {
namespace {


// Account 1 plays; 2-8 are its friends; 101-118 are other players. Every
// filled board holds 25 rows: the seven friends and eighteen others, none of
// account 1 itself, so account 1 sees exactly seven rows among friends.
constexpr uint32_t kPlayer = 1;
constexpr uint32_t kFirstFriend = 2;
constexpr uint32_t kFriends = 7;
constexpr uint32_t kFirstOther = 101;
constexpr uint32_t kOthers = 18;
constexpr uint32_t kBoardRows = kFriends + kOthers;
// The friend whose ghost is shared: the best of the friends on every board.
constexpr uint32_t kGhostOwner = kFirstFriend;

constexpr const char* kNames[] = {"Aoi", "Ben", "Chiyo", "Dara", "Emil", "Fumi", "Gus", "Hana"};

// A board's value ranges: the best score and the step to each next rank.
struct BoardScores {
  const char* name;
  int32_t best;
  int32_t step;  // positive on ascending boards, negative on descending ones
};

constexpr BoardScores kBoards[] = {
    {"ClearTimeRank_00", 61000, 1731}, {"LowestLevel_00", 3, 1},       {"HighestGold_00", 9000, -311},
    {"LeastSteps_00", 410, 23},        {"ClearCount_00", 60, -2},      {"HametsuCount_00", 40, -1},
    {"GivingGold_00", 5000, -170},     {"LevelupCount_00", 90, -3},    {"ClearTimeRank_100", 95000, 2011},
    {"LowestLevel_100", 5, 1},         {"HighestGold_100", 12000, -401}, {"LeastSteps_100", 820, 31},
    {"ClearCount_100", 30, -1},        {"HametsuCount_100", 25, -1},   {"GivingGold_100", 3000, -97},
    {"LevelupCount_100", 70, -2},      {"MultiClearTime_150", 150000, 3001}, {"MultiLevel_150", 40, -1},
    {"MultiVictory_150", 55, -2},      {"MultiPK_150", 80, -3},        {"MULTI_VICTORY", 300, -11},
};

// The accounts in rank order: a friend at every third place from the second on.
std::vector<uint32_t> RankOrder() {
  std::vector<uint32_t> order;
  uint32_t nextFriend = kFirstFriend;
  uint32_t nextOther = kFirstOther;
  for (uint32_t place = 0; place < kBoardRows; ++place) {
    const bool friendPlace = place % 3 == 1 && nextFriend < kFirstFriend + kFriends;
    order.push_back(friendPlace ? nextFriend++ : nextOther++);
  }
  return order;
}

// A walk of stage 0 with the recorded player's finish at its last sample, so
// the ghost walks the whole run and the countdown runs to its end.
GhostFileWriter SampleGhostFile() {
  constexpr int kSamples = 40;
  GhostRun run = MakeWalkingRun(kSamples, 0);
  run.events.push_back(ghostfile::PackEvent(1, static_cast<uint32_t>(kSamples * 300)));
  GhostFileWriter writer;
  writer.SetRun(0, run);
  return writer;
}

}  // namespace

void BuildSampleSteam(SampleTree& tree) {
  const std::string root = kSampleSteamFolder;
  AccountsFileWriter accounts;
  std::vector<uint32_t> friends;
  for (uint32_t id = kFirstFriend; id < kFirstFriend + kFriends; ++id) {
    friends.push_back(id);
  }
  accounts.Add(kPlayer, kNames[0], friends);
  for (uint32_t id = kFirstFriend; id < kFirstFriend + kFriends; ++id) {
    accounts.Add(id, kNames[id - 1]);
  }
  for (uint32_t id = kFirstOther; id < kFirstOther + kOthers; ++id) {
    accounts.Add(id, "Runner " + std::to_string(id));
  }
  tree.AddFile(root + "/" + accounts.RelativePath(), accounts.Bytes());

  const SharedGhost ghost = ShareGhostFile(kGhostOwner, 0, SampleGhostFile());
  tree.AddFile(root + "/" + ghost.relativePath, ghost.bytes);

  const std::vector<uint32_t> order = RankOrder();
  for (const BoardScores& scores : kBoards) {
    LeaderboardFileWriter board(scores.name);
    for (uint32_t place = 0; place < order.size(); ++place) {
      const bool attached = order[place] == kGhostOwner && std::string(scores.name) == "ClearTimeRank_00";
      board.Add(order[place], scores.best + scores.step * static_cast<int32_t>(place),
                attached ? ghost.handle : compat::steam::k_UGCHandleInvalid);
    }
    tree.AddFile(root + "/" + board.RelativePath(), board.Bytes());
  }
}

}  // namespace hgtools
