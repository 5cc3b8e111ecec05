// The knight result's scoring: clear time, rank, experience, levels, technique and guts booked into the knight save record.
#pragma once

#include <cstdint>

struct KNIGHT_MAPSETTING;
struct KnightSaveRecord;

namespace knightresult {

inline constexpr uint32_t kMaxClearTimeMs = 5999999;  // 99'59"99, the longest time the window shows
inline constexpr int32_t kBestRank = 4;
inline constexpr int32_t kTopTrapLevel = 3;
inline constexpr int32_t kLastStage = 29;

// The balance rows' whole values; a levels-per-point of 0 or less awards nothing.
struct KnightBalance {
  int32_t experiencePerLevel = 0;
  int32_t maxLevel = 0;
  int32_t levelsPerTechnique = 0;
  int32_t maxTechnique = 0;
  int32_t levelsPerGuts = 0;
  int32_t maxGuts = 0;
};

// What one clear awarded.
struct KnightAward {
  bool scored = false;
  bool firstClear = false;
  bool newRecord = false;
  uint32_t clearTimeMs = 0;
  int32_t rank = 0;
  int32_t experience = 0;
  int32_t levels = 0;
  int32_t techniquePoints = 0;
  int32_t guts = 0;
};

// "LV_BALANCE", "TECH_BALANCE" and "GUTS_BALANCE" of the running game (zeros without one).
KnightBalance LoadBalance();
// Play frames at the frame rate in milliseconds, capped; a frame rate of 0 or less counts as 60.
uint32_t ClearTimeMs(int32_t playFrames, int32_t frameRate);
// 4 at most the first rank time (whole seconds), down to 1 at most the fourth, else 0.
int32_t Rank(uint32_t clearTimeMs, const KNIGHT_MAPSETTING& row);
// A best rank read from a save, kept to 0..4.
int32_t SafeRank(int32_t rank);
// True while some trap is below its top level.
bool CanLearnTechnique(const KnightSaveRecord& record);
// Books the clear of row's stage into the record; nothing (scored false) for a
// stage number outside 0..29.
KnightAward Score(KnightSaveRecord& record, const KNIGHT_MAPSETTING& row, int32_t playFrames, int32_t frameRate,
                  uint8_t knockOuts, const KnightBalance& balance);

}  // namespace knightresult
