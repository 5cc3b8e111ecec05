// StatsNames: the names of the stage and versus leaderboards and of the stats behind the counter boards.
#pragma once

#include <cstddef>

namespace statsnames {

// The eight boards of a stage, in upload order; also the upload slot types.
enum StageBoard : int {
  kClearTime = 0,
  kLowestLevel = 1,
  kHighestGold = 2,
  kLeastSteps = 3,
  kClearCount = 4,
  kHametsuCount = 5,
  kGivingGold = 6,
  kLevelupCount = 7,
};
inline constexpr int kStageBoards = 8;
inline constexpr int kFirstCounter = kClearCount;

// The five boards of a versus map, in upload order.
enum VersusBoard : int { kMultiClearTime = 0, kMultiLevel = 1, kMultiVictory = 2, kMultiPK = 3, kMultiVictoryTotal = 4 };
inline constexpr int kVersusBoards = 5;
inline constexpr int kFirstVersusMap = 150;
inline constexpr int kVersusMaps = 10;

inline constexpr size_t kNameSize = 64;

// "ClearTimeRank_05" or, hard, "ClearTimeRank_05_HARD".
void StageBoardName(int board, int stage, bool hard, char* out, size_t size);
// The stat behind counter board 4-7: "ClearCount_05" or, hard, "ClearCount_05H".
void StageStatName(int board, int stage, bool hard, char* out, size_t size);
// "MultiClearTime_152" ... "MULTI_VICTORY" for map 150-159.
void VersusBoardName(int board, int map, char* out, size_t size);
// "Multi_ClearCount_02" and "Multi_KillPlayer_02" for map 152.
void VersusClearCountName(int map, char* out, size_t size);
void VersusKillName(int map, char* out, size_t size);

}  // namespace statsnames
