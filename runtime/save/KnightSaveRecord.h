// KnightSaveRecord: the knight mode's lasting progress inside the save block: level, guts, trap levels and the 30 stage records.
#pragma once

#include <cstddef>
#include <cstdint>

// One knight stage: byte 0 its state, byte 1 the best rank (0-4), byte 2 the
// knock-out count of the last clear, then the best clear time.
struct KnightStageEntry {
  static constexpr uint8_t kLocked = 0;
  static constexpr uint8_t kOpen = 1;
  static constexpr uint8_t kCleared = 2;

  bool IsCleared() const { return state >= kCleared; }

  uint8_t state = kLocked;
  uint8_t bestRank = 0;
  uint8_t knockOuts = 0;
  uint8_t reserved3 = 0;
  uint32_t bestTimeMs = 0;  // 0: none yet
};

struct KnightSaveRecord {
  static constexpr int kTraps = 5;  // scarecrow, fence, meat, bomb, tack
  static constexpr int kStages = 30;

  int32_t level = 0;
  int32_t technique = 0;
  int32_t guts = 0;        // lowers the cost of a trap in trap making
  int32_t experience = 0;  // the pool not yet turned into levels
  int32_t trapLevels[kTraps] = {};  // below 1: not available yet
  KnightStageEntry stages[kStages];
};

static_assert(sizeof(KnightStageEntry) == 8);
static_assert(offsetof(KnightStageEntry, bestTimeMs) == 4);
static_assert(sizeof(KnightSaveRecord) == 276);
static_assert(offsetof(KnightSaveRecord, guts) == 8);
static_assert(offsetof(KnightSaveRecord, trapLevels) == 16);
static_assert(offsetof(KnightSaveRecord, stages) == 36);
