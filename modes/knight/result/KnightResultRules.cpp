// The knight result's scoring rules.
#include "modes/knight/result/KnightResultRules.h"

#include <algorithm>

#include "modes/evillord/battle/SatanBalance.h"
#include "modes/knight/root/KnightRecords.h"
#include "runtime/Global.h"
#include "runtime/save/KnightSaveRecord.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"

namespace knightresult {

namespace {

// Stands in when the caller's frame rate is 0 or less, which also keeps ClearTimeMs from dividing
// by zero.
constexpr int32_t kDefaultFrameRate = 60;
constexpr int kPerPointColumn = 0;
constexpr int kMaximumColumn = 2;

// Takes the step size from column 0 and the upper limit from column 2 of the named balance row.
void ReadRow(const Global& global, const char* name, int32_t& perPoint, int32_t& maximum) {
  const uint8_t* row = global.FindKnightBallance(name);
  perPoint = Whole(satanbalance::ValueOf(row, kPerPointColumn));
  maximum = Whole(satanbalance::ValueOf(row, kMaximumColumn));
}

// level / perPoint over what is held already: the points gained, the held value raised.
int32_t RaiseByLevel(int32_t level, int32_t perPoint, int32_t maximum, int32_t& held) {
  // Guards the division; a balance without a step size grants nothing.
  if (perPoint <= 0) return 0;
  // This is the total due at this level, not the gain. Level 7 with 3 levels per point makes 2;
  // with 1 already held, 1 is gained and held becomes 2.
  const int32_t earned = level / perPoint;
  if (earned <= held || held >= maximum) return 0;
  // A held value from the save may be anything: the difference is taken wide.
  const int32_t gained = ClampToInt32(static_cast<int64_t>(earned) - held);
  held = earned;
  return gained;
}

}  // namespace

KnightBalance LoadBalance() {
  KnightBalance balance;
  const Global* global = Global::Existing();
  if (global == nullptr) return balance;
  ReadRow(*global, "LV_BALANCE", balance.experiencePerLevel, balance.maxLevel);
  ReadRow(*global, "TECH_BALANCE", balance.levelsPerTechnique, balance.maxTechnique);
  ReadRow(*global, "GUTS_BALANCE", balance.levelsPerGuts, balance.maxGuts);
  return balance;
}

uint32_t ClearTimeMs(int32_t playFrames, int32_t frameRate) {
  if (playFrames <= 0) return 0;
  if (frameRate <= 0) frameRate = kDefaultFrameRate;
  // Computed in 64 bits because frames times 1000 leaves the 32-bit range after about 2.1 million
  // frames. 5400 frames at 60 give 90000 ms.
  const int64_t ms = static_cast<int64_t>(playFrames) * 1000 / frameRate;
  return static_cast<uint32_t>(std::min<int64_t>(ms, kMaxClearTimeMs));
}

// Tries the limits in order from the best rank down and returns at the first one met; a time equal
// to the limit still counts. With limits of 60 and 90 seconds first, 75000 ms misses rank 4 and
// gets rank 3.
int32_t Rank(uint32_t clearTimeMs, const KNIGHT_MAPSETTING& row) {
  int32_t rank = kBestRank;
  for (const char* text : row.rankTimes) {
    // The field is text of the data: read within its size.
    char field[KNIGHT_MAPSETTING::kRankTimeSize + 1] = {};
    // The extra zero byte ends the string even when the data fills the whole field.
    std::copy_n(text, KNIGHT_MAPSETTING::kRankTimeSize, field);
    const int64_t limitMs = static_cast<int64_t>(static_cast<uint32_t>(ParseInt32(field))) * 1000;
    if (clearTimeMs <= limitMs) return rank;
    --rank;
  }
  return 0;
}

int32_t SafeRank(int32_t rank) { return std::clamp(rank, 0, kBestRank); }

bool CanLearnTechnique(const KnightSaveRecord& record) {
  return std::any_of(std::begin(record.trapLevels), std::end(record.trapLevels),
                     [](int32_t level) { return level < kTopTrapLevel; });
}

// Writes the clear into the record and returns what was gained. The order matters: firstClear and
// the old best rank are taken before they are overwritten, and levels rise before technique and
// guts are derived from the level.
KnightAward Score(KnightSaveRecord& record, const KNIGHT_MAPSETTING& row, int32_t playFrames, int32_t frameRate,
                  uint8_t knockOuts, const KnightBalance& balance) {
  KnightAward award;
  const int32_t s = row.stage;
  if (s < 0 || s > kLastStage) return award;
  award.scored = true;
  // Only a locked stage is opened, so replaying a stage does not undo a cleared successor. The
  // first test keeps s + 1 within the stages.
  if (s < kLastStage && record.stages[s + 1].state == KnightStageEntry::kLocked) {
    record.stages[s + 1].state = KnightStageEntry::kOpen;
  }
  KnightStageEntry& stage = record.stages[s];
  if (stage.state != KnightStageEntry::kCleared) {
    award.firstClear = true;
    stage.state = KnightStageEntry::kCleared;
  }
  award.clearTimeMs = ClearTimeMs(playFrames, frameRate);
  // A stored best time of 0 means no time yet.
  if (stage.bestTimeMs == 0 || award.clearTimeMs < stage.bestTimeMs) {
    award.newRecord = true;
    stage.bestTimeMs = award.clearTimeMs;
  }
  stage.knockOuts = knockOuts;
  award.rank = Rank(award.clearTimeMs, row);
  const int32_t best = SafeRank(stage.bestRank);
  if (award.firstClear) {
    // A first clear at rank 3 gives 4 experience. Later, rank 4 over a best of 2 gives 2, and a
    // run without improvement gives 1.
    award.experience = award.rank + 1;
    stage.bestRank = static_cast<uint8_t>(award.rank);
  } else if (award.rank > best) {
    award.experience = award.rank - best;
    stage.bestRank = static_cast<uint8_t>(award.rank);
  } else {
    award.experience = 1;
  }
  record.experience = ClampToInt32(static_cast<int64_t>(record.experience) + award.experience);
  // With 5 experience per level, 12 become two levels and 2 left over. The test for a positive
  // step prevents an endless loop; at the top level the experience just stays.
  while (balance.experiencePerLevel > 0 && record.experience >= balance.experiencePerLevel &&
         record.level < balance.maxLevel) {
    record.experience -= balance.experiencePerLevel;
    ++record.level;
    ++award.levels;
  }
  // While every trap is at its top level, record.technique is not raised either.
  if (CanLearnTechnique(record)) {
    award.techniquePoints = RaiseByLevel(record.level, balance.levelsPerTechnique, balance.maxTechnique, record.technique);
  }
  award.guts = RaiseByLevel(record.level, balance.levelsPerGuts, balance.maxGuts, record.guts);
  return award;
}

}  // namespace knightresult
