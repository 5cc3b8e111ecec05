// The knight battle's walking-enemy state machine and the tile-map step with random turning the walkers use.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"

class CKnightBattle;
class CMapChip;
struct ActionActor;

// AI states entered from outside the machine.
namespace knightai {
inline constexpr int32_t kStart = 0;
inline constexpr int32_t kIdleWait = 1;
inline constexpr int32_t kSearchNow = 3;
inline constexpr int32_t kChase = 7;
inline constexpr int32_t kWander = 10;
inline constexpr int32_t kDizzy = 12;
inline constexpr int32_t kHeld = 15;
inline constexpr int32_t kHeldLast = 17;
inline constexpr int32_t kLured = 18;
// Frames a chase lasts at most.
inline constexpr int32_t kChaseFrames = 180;
}  // namespace knightai

// One post-move step of a walking enemy's state machine: the states run on
// in the same step as far as their conditions allow.
void KnightEnemy_Step(CKnightBattle* battle, ActionActor* actor);
// Keeps a target it has, else chooses one around it by its unit's target
// rules; whether it has one.
bool KnightEnemy_FindTarget(CKnightBattle* battle, ActionActor* actor);
// The steps that report: true done, false not yet.
bool KnightEnemy_Chase(CKnightBattle* battle, ActionActor* actor);
bool KnightEnemy_Wander(CKnightBattle* battle, ActionActor* actor);
// A dizzy body: loses an HP point a step unless someone carries it, spins in the air, shows its dizzy mark.
void KnightEnemy_Dizzy(CKnightBattle* battle, ActionActor* actor);
void KnightEnemy_BeginHeld(ActionActor* actor);
bool KnightEnemy_Struggle(CKnightBattle* battle, ActionActor* actor);
// Rings the bell it is tied to (ActionActor::targetActor) while their boxes touch.
bool KnightEnemy_RingBell(CKnightBattle* battle, ActionActor* actor);
// A step of direction x distance over frames, turning at walls. Without a
// loaded map every corner counts as blocked, so the actor moves 0.2 of the
// step.
void TileWander(const Vec2& direction, ActionActor* actor, float distance, int32_t frames, const CMapChip* map);
// A unit vector at a random angle.
Vec2 RandomDirection();
