// The rules a won evil-lord battle is scored and recorded by: rank, experience and level, the stage's best clear, the stages it opens, and the campaign grade.
#pragma once

#include <cstdint>

#include "modes/evillord/root/SatanRecords.h"
#include "runtime/save/SatanSaveRecord.h"

namespace satanresult {

inline constexpr int32_t kTopLevel = -1;  // the next-level experience at the top level
inline constexpr int32_t kLastLevel = 7;  // levels run 0..7
inline constexpr int32_t kBestRank = 5;
inline constexpr const char* kNextLevelRow = "NextLevel";

// 5 when the clear's whole seconds lie under the row's first threshold, then
// 4, 3, 2 for the next ones, else 1 (the fraction of a second never counts).
int32_t Rank(uint32_t clearTimeMs, const SATAN_MAPSETTING& row);
// The clear beats the stage's stored best time (a stored 0 is no time).
bool BeatsBest(uint32_t clearTimeMs, const SatanStageProgress& stage);

// The experience the level after `level` needs, from the balance row
// "NextLevel" (64 bytes: a name, then one float per level). kTopLevel without
// the row, for a level outside 0..7, and for a value below 1 (which would
// never stop levelling).
int32_t NextLevelExperience(const uint8_t* balanceRow, int32_t level);
// Adds the battle's points, at most kMaxExperience in all; the new total.
int32_t GainExperience(SatanSaveRecord& record, int32_t gained);
// One level up when the experience reaches the next level's need and the
// level is below the last: the need is spent. True when it levelled.
bool LevelUp(SatanSaveRecord& record, int32_t nextLevel);

// Books the clear of the row's stage: totals, honour bit, best time and rank
// (a first clear, or a strictly faster one), then opens the stages of the
// row's open list. True when the open list names the campaign's end (100);
// the walk stops there. Numbers outside 0..29 are ignored.
bool RecordClear(SatanSaveRecord& record, const SATAN_MAPSETTING& row, const SatanBattleResult& result);

// The campaign grade 1..5 from the average best rank of the 30 stages
// (uncleared stages count 0); an average of 0 or less keeps `stored`.
int16_t CampaignGrade(const SatanSaveRecord& record, int16_t stored);

}  // namespace satanresult
