// PrincessSaveRecord: the princess mode's lasting progress inside the save block, ending in its 256 event flags.
#pragma once

#include <cstddef>
#include <cstdint>

struct PrincessSaveRecord {
  static constexpr int kFlags = 256;
  static constexpr uint8_t kStarted = 0x01;  // in stateBits: the mode has been started once

  // Flag n is bit n % 8 of byte n / 8; numbers outside 0-255 read clear and
  // are not written.
  bool TestFlag(int n) const { return InRange(n) && (eventFlags[n / 8] >> (n % 8) & 1u) != 0; }
  void SetFlag(int n) {
    if (InRange(n)) eventFlags[n / 8] |= static_cast<uint8_t>(1u << (n % 8));
  }
  void ClearFlag(int n) {
    if (InRange(n)) eventFlags[n / 8] &= static_cast<uint8_t>(~(1u << (n % 8)));
  }

  static constexpr int kStages = 40;
  static constexpr uint8_t kNoFewestLost = 0xFF;
  static constexpr uint32_t kNoBestTime = 0xFFFFFFFFu;

  uint8_t stateBits = 0;
  uint8_t progress = 0;  // the picture variant, 0 to 2; also her look on the battle's sheet
  int16_t knightSupply = 0;
  int32_t gold = 0;
  uint8_t bestClass[kStages] = {};
  uint8_t fewestLost[kStages] = {};  // kNoFewestLost until a stage is won
  int32_t bestScore[kStages] = {};
  uint32_t bestTime[kStages] = {};  // frames; kNoBestTime until a stage is won
  uint8_t eventFlags[kFlags / 8] = {};

 private:
  static bool InRange(int n) { return n >= 0 && n < kFlags; }
};

static_assert(sizeof(PrincessSaveRecord) == 440);
static_assert(offsetof(PrincessSaveRecord, knightSupply) == 2);
static_assert(offsetof(PrincessSaveRecord, gold) == 4);
static_assert(offsetof(PrincessSaveRecord, bestClass) == 8);
static_assert(offsetof(PrincessSaveRecord, fewestLost) == 48);
static_assert(offsetof(PrincessSaveRecord, bestScore) == 88);
static_assert(offsetof(PrincessSaveRecord, bestTime) == 248);
static_assert(offsetof(PrincessSaveRecord, eventFlags) == 408);
