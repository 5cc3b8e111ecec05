// Scoring and booking an evil-lord clear; every number that comes from the stage table or the save block is range-checked here.
#include "modes/evillord/result/SatanResultRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "modes/dori/root/FieldTokens.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/util/StringUtil.h"

namespace satanresult {
namespace {

// "NextLevel": the row's name, then one float per level from byte 32.
constexpr uint32_t kNextLevelValues = 32;
constexpr int32_t kSatanHonourBits = 8;
constexpr float kNeedNeverMet = 2147483520.0f;  // the largest float below 2^31

// Totals from the save block may be anything: they stop at the ends of int32.
int32_t SaturatedSum(int32_t total, int32_t more) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(total) + more,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t Rank(uint32_t clearTimeMs, const SATAN_MAPSETTING& row) {
  const int64_t seconds = clearTimeMs / 1000u;
  int32_t rank = kBestRank;
  for (int32_t threshold : row.rankSeconds) {
    if (seconds < threshold) return rank;
    --rank;
  }
  return rank;
}

bool BeatsBest(uint32_t clearTimeMs, const SatanStageProgress& stage) {
  return stage.bestTimeMs != 0 && clearTimeMs < stage.bestTimeMs;
}

int32_t NextLevelExperience(const uint8_t* balanceRow, int32_t level) {
  if (balanceRow == nullptr || level < 0 || level > kLastLevel) return kTopLevel;
  float value = 0.0f;
  std::memcpy(&value, balanceRow + kNextLevelValues + sizeof(float) * static_cast<uint32_t>(level), sizeof value);
  static_assert(kNextLevelValues + sizeof(float) * (kLastLevel + 1) <= kModeBalanceRowSize);
  // Below 1 (the table's -1 at the top, a missing or broken value) the level
  // would be reached for nothing: levelling stops there.
  if (!(value >= 1.0f)) return kTopLevel;
  // A need past int32 can never be met; it stays the largest one.
  if (value >= kNeedNeverMet) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int32_t GainExperience(SatanSaveRecord& record, int32_t gained) {
  const int64_t total = static_cast<int64_t>(record.experience) + gained;
  record.experience = static_cast<int32_t>(std::clamp<int64_t>(total, 0, SatanSaveRecord::kMaxExperience));
  return record.experience;
}

bool LevelUp(SatanSaveRecord& record, int32_t nextLevel) {
  if (nextLevel < 1 || nextLevel > record.experience) return false;
  if (record.level < 0 || record.level >= kLastLevel) return false;
  record.experience -= nextLevel;
  ++record.level;
  return true;
}

bool RecordClear(SatanSaveRecord& record, const SATAN_MAPSETTING& row, const SatanBattleResult& result) {
  record.defeated = SaturatedSum(record.defeated, result.defeated);
  record.summoned = SaturatedSum(record.summoned, result.summoned);
  if (row.honourBit >= 0 && row.honourBit < kSatanHonourBits) record.honourBits |= 1 << row.honourBit;
  if (SatanStageProgress* stage = record.Stage(row.stage)) {
    if (!stage->IsCleared() || stage->bestTimeMs > result.clearTimeMs) {
      stage->bestTimeMs = result.clearTimeMs;
      stage->bestRank = result.rank;
    }
    stage->state = SatanStageProgress::kCleared;
  }
  const FieldTokens tokens(row.openList, "|_");
  for (int t = 0; t < tokens.Count(); ++t) {
    const char* token = tokens.Token(t);
    if (token == nullptr) continue;
    const int32_t number = ParseInt32(token);
    if (number == SATAN_MAPSETTING::kLastStageToken) return true;
    SatanStageProgress* opened = record.Stage(number);
    if (opened != nullptr && opened->state == SatanStageProgress::kLocked) opened->state = SatanStageProgress::kOpen;
  }
  return false;
}

int16_t CampaignGrade(const SatanSaveRecord& record, int16_t stored) {
  float sum = 0.0f;
  for (const SatanStageProgress& stage : record.stages) {
    if (stage.IsCleared()) sum += static_cast<float>(stage.bestRank);
  }
  const float average = sum / static_cast<float>(SatanSaveRecord::kStages);
  for (int16_t grade = kBestRank; grade >= 1; --grade) {
    if (average > static_cast<float>(grade - 1)) return grade;
  }
  return stored;
}

}  // namespace satanresult
