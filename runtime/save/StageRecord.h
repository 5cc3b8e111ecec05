// StageRecord: the 236-byte stored record of one hero stage (clear marks, equipment, two flag sets).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/progress/FlagSet.h"

struct StageRecord {
  StageRecord() = default;

  // Cleared when either clear mark is set.
  bool IsCleared() const { return normalClear != 0 || hardClear != 0; }

  int32_t equipmentMarker = 0;  // -1 once the hero's equipment is stored
  int32_t routes = 0;           // bit 0: the route to next stage A taken, bit 1: to B
  int16_t normalClear = 0;      // -1 once first cleared on normal difficulty
  int16_t hardClear = 0;        // -1 once first cleared on hard
  int16_t bestGrade[2] = {};     // normal, hard: 0 worst to 4 best
  int16_t conditionBits[2] = {};  // normal, hard: bit k the extra condition k met
  int32_t equipmentItems[6] = {};
  int32_t equipmentEnd = -1;
  FlagSet eventFlags;           // the stage's event flags; item ownership is bit 200 + item
  FlagSet moreFlags;
  // Bit 0: the stage has item events; bit 1: every one of them is done.
  uint8_t itemCompletion = 0;
  // The same for the stage's special events.
  uint8_t specialCompletion = 0;
  uint8_t reserved230[2] = {};
  // Progress marks of the stage result and the stage end: bits 0 to 2 and
  // the inn visits in bits 8 to 23; the quest only counts them.
  int32_t markWord = 0;
};

static_assert(sizeof(StageRecord) == 236);

static_assert(offsetof(StageRecord, normalClear) == 8);
static_assert(offsetof(StageRecord, hardClear) == 10);
static_assert(offsetof(StageRecord, routes) == 4);
static_assert(offsetof(StageRecord, bestGrade) == 12);
static_assert(offsetof(StageRecord, conditionBits) == 16);
static_assert(offsetof(StageRecord, equipmentItems) == 20);
static_assert(offsetof(StageRecord, equipmentEnd) == 44);
static_assert(offsetof(StageRecord, eventFlags) == 48);
static_assert(offsetof(StageRecord, moreFlags) == 138);
static_assert(offsetof(StageRecord, itemCompletion) == 228);
static_assert(offsetof(StageRecord, markWord) == 232);
static_assert(offsetof(StageRecord, specialCompletion) == 229);
