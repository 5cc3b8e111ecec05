// BattleActor: one character in a battle, as the action programs see it plus the battle's own motion fields.
#pragma once

#include "world/chars/DoriPorts.h"

class CCharacterSkeleton;

// The four states a battle actor goes through; the action programs read the same numbers.
enum BattleActorState : int32_t {
  kActorWalking = 0,
  kActorKnockedBack = 1,
  kActorDying = 2,
  kActorRemoved = 3,
};

// Actor flags. Escaping and dashing share their bits with the action programs'
// alternate-speed and periodic-damage bits: the programs see the hero's walk
// back and its dash cost through them.
constexpr uint32_t kActorEscaping = kBattleFlagAltSpeed;
constexpr uint32_t kActorDashing = kBattleFlagPeriodicDamage;
constexpr uint32_t kActorItemRequest = 0x4;

// Field directions of an actor on the battle line.
constexpr int32_t kActorFacingRight = 1;
constexpr int32_t kActorFacingLeft = 3;

struct BattleActor : DoriBattleObject {
  // The walking velocity the walk handler remembers; a knock-back ends by restoring it.
  float savedSpeedX = 0.0f;
  float savedSpeedY = 0.0f;
  // Walking speed along the facing (negative while knocked back) and vertical speed (down is positive).
  float speed = 0.0f;
  float verticalSpeed = 0.0f;
  int32_t direction = kActorFacingRight;
  int32_t stunFrames = 0;
  // Weight in contacts: the hero 8, a companion 4, an enemy its object row's size.
  float size = 1.0f;
  int32_t forward = kActorFacingLeft;
  int32_t back = kActorFacingRight;
  int32_t dashCounter = 0;
  // The sprite's spin while it falls, in the drawing's units.
  float rotation = 0.0f;

  bool Escaping() const { return (flags & kActorEscaping) != 0; }
  bool Dashing() const { return (flags & kActorDashing) != 0; }
  bool Falling() const { return state == kActorDying || state == kActorRemoved; }
};
