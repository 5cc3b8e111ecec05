// SummonState, PickupSprite and SummonCircle: the evil-lord commander's record, the points enemies drop, and the circles a summon leaves.
#pragma once

#include <cstdint>

#include "runtime/util/cMovableNode.h"

struct ActionActor;
struct SatanSaveRecord;
struct UnitRecord;

// The commander and its summoning, one per battle.
struct SummonState {
  static constexpr int kSummonKinds = 3;
  static constexpr int kMaxGuardians = 10;
  static constexpr int kLevelStats = 5;

  ActionActor* commander = nullptr;
  int32_t stock = 0;          // summon steps per full power
  int32_t summonKind = 0;     // 0..2, the last kind used
  float facingAngle = 0.0f;   // where the next summon stands on the circle
  int32_t collectedPoints = 0;
  int32_t assaultOrder = 0;   // 1 for one frame after the assault key
  const UnitRecord* summonUnits[kSummonKinds] = {};
  ActionActor* guardians[kMaxGuardians] = {};
  SatanSaveRecord* progress = nullptr;
  float ringAngle = 0.0f;
  // Move speed, range, summon cost factor, starting power percent, guardian count.
  int32_t levelStats[kLevelStats] = {};
  int32_t assaultValue0 = 0;
  float assaultValue1 = 0.0f;
  int32_t assaultLockFrames = 0;
  int32_t big4Collected = 0;
  int32_t big4ToLaunch = -1;
  uint8_t big4Ready = 0;
  float power = 0.0f;
  float maxPower = 0.0f;
  float chargePerFrame = 0.0f;
  float levelMaxPower = 0.0f;
  float levelStock = 0.0f;
  float levelRange = 0.0f;
  float maxPowerPerStock = 0.0f;
  float rangePerStock = 0.0f;
  int32_t inputLock = 0;
  float goddessRange = 0.0f;
  int32_t lifeLossAmount = 0;
  int32_t lifeLossPeriod = 0;
  int32_t lifeLossPhase = 0;
  float moveFactor = 1.0f;  // scales the commander's steps
  int32_t refusedTileValue = 0;  // the last tile value that named no battle flag, logged once

  // The rising pillars of the fourth Big-4 attack: each one's sprite counts
  // the frames it has been drawn, to grow out of the ground.
  static constexpr int kRisers = 8;
  struct Riser {
    int32_t frames = 0;
    ActionActor* actor = nullptr;
  };
  Riser risers[kRisers];
};

// A point piece dropped by a defeated enemy.
struct PickupSprite {
  uint8_t active = 0;
  int32_t hop = 0;  // 30 down to 0
  int32_t age = 0;  // frames
  cMovableNode node;
  int32_t value = 0;  // 1000, 100 or 10
};

struct SummonCircle {
  uint8_t active = 0;
  float x = 0.0f;
  float y = 0.0f;
  int32_t frames = 0;
};
