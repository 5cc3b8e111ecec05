// The stage and versus board and stat names.
#include "steam/StatsNames.h"

#include <cstdio>

namespace statsnames {

namespace {

// Builds board and stat names by printing a stage or map number into a fixed format. The stage
// functions share this table, indexed by board, so a stat and its board differ only in the suffix
// for hard mode. Boards outside a function's range give an empty string, and output is cut to the
// caller's size.
constexpr const char* kStageBoardFormats[kStageBoards] = {
    "ClearTimeRank_%02d", "LowestLevel_%02d",  "HighestGold_%02d", "LeastSteps_%02d",
    "ClearCount_%02d",    "HametsuCount_%02d", "GivingGold_%02d",  "LevelupCount_%02d",
};

// Has no entry for kMultiVictoryTotal, which VersusBoardName must answer before it indexes here.
constexpr const char* kVersusBoardFormats[kVersusBoards - 1] = {
    "MultiClearTime_%02d",
    "MultiLevel_%02d",
    "MultiVictory_%02d",
    "MultiPK_%02d",
};

void Clear(char* out, size_t size) {
  if (size > 0) out[0] = '\0';
}

}  // namespace

void StageBoardName(int board, int stage, bool hard, char* out, size_t size) {
  if (board < 0 || board >= kStageBoards) return Clear(out, size);
  const int length = std::snprintf(out, size, kStageBoardFormats[board], stage);
  // snprintf returns the full length even when it cuts the text, so this test keeps size - length
  // from wrapping. Board 0, stage 3 gives 16 characters, and the suffix makes
  // "ClearTimeRank_03_HARD".
  if (hard && length >= 0 && static_cast<size_t>(length) < size) std::snprintf(out + length, size - length, "_HARD");
}

void StageStatName(int board, int stage, bool hard, char* out, size_t size) {
  // Boards before kFirstCounter have no stat name and give an empty string.
  if (board < kFirstCounter || board >= kStageBoards) return Clear(out, size);
  const int length = std::snprintf(out, size, kStageBoardFormats[board], stage);
  if (hard && length >= 0 && static_cast<size_t>(length) < size) std::snprintf(out + length, size - length, "H");
}

void VersusBoardName(int board, int map, char* out, size_t size) {
  if (board == kMultiVictoryTotal) {
    std::snprintf(out, size, "MULTI_VICTORY");
    return;
  }
  if (board < 0 || board >= kVersusBoards) return Clear(out, size);
  std::snprintf(out, size, kVersusBoardFormats[board], map);
}

void VersusClearCountName(int map, char* out, size_t size) {
  // Counted from the first versus map, which becomes 00, whereas VersusBoardName prints the map
  // number unchanged.
  std::snprintf(out, size, "Multi_ClearCount_%02d", map - kFirstVersusMap);
}

void VersusKillName(int map, char* out, size_t size) {
  std::snprintf(out, size, "Multi_KillPlayer_%02d", map - kFirstVersusMap);
}

}  // namespace statsnames
