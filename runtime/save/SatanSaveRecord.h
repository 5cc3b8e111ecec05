// SatanSaveRecord: the evil-lord mode's lasting progress inside the save block: level, experience, totals, honours and the 30 stage records.
#pragma once

#include <cstddef>
#include <cstdint>

// One evil-lord stage.
struct SatanStageProgress {
  static constexpr int32_t kLocked = 0;
  static constexpr int32_t kOpen = 1;
  static constexpr int32_t kCleared = 2;

  bool IsCleared() const { return state == kCleared; }

  int32_t state = kLocked;
  uint32_t bestTimeMs = 0;  // the best clear time
  int32_t bestRank = 0;     // 1..5
};

struct SatanSaveRecord {
  static constexpr int kStages = 30;
  static constexpr int32_t kMaxExperience = 9990;

  // The stage record of a stage number, or null outside 0..29: stage numbers
  // come from the data files and the save block.
  SatanStageProgress* Stage(int32_t stage) { return stage >= 0 && stage < kStages ? &stages[stage] : nullptr; }
  const SatanStageProgress* Stage(int32_t stage) const {
    return stage >= 0 && stage < kStages ? &stages[stage] : nullptr;
  }

  int32_t level = 0;        // 0-based; shown plus 1
  int32_t experience = 0;   // toward the next level
  int32_t defeated = 0;     // enemies defeated in all battles
  int32_t summoned = 0;     // units summoned in all battles
  int32_t honourBits = 0;   // a clear sets bit n of the lowest byte
  SatanStageProgress stages[kStages];
};

static_assert(sizeof(SatanStageProgress) == 12);
static_assert(sizeof(SatanSaveRecord) == 380);
static_assert(offsetof(SatanSaveRecord, honourBits) == 16);
static_assert(offsetof(SatanSaveRecord, stages) == 20);
