// The small reads and moves the evil-lord unit rules share: positions, directions, effects, hops and the battle's commander.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"
#include "world/action/CToviActionEngine.h"

class CSatanBattle;
class cMovableNode;

namespace satanactor {

// Unit categories.
inline constexpr int32_t kRestorePointCategory = 8;
inline constexpr int32_t kPartCategory = 10;
inline constexpr int32_t kRecruitableCategory = 11;
// Kind groups: timed and flying shots; the units that run the AI state machine.
inline constexpr int32_t kShotKinds = 0x404000;
inline constexpr int32_t kAiKinds = 0x802FFF;

// The battle running on layer 2 when the engine is its engine and the actors
// (other may be null) have units and nodes; else null.
CSatanBattle* BattleOf(const CToviActionEngine* engine, const ActionActor* actor, const ActionActor* other);

inline Vec2 Position(const ActionActor& actor) { return {actor.positionNode->x, actor.positionNode->y}; }
inline int32_t Kind(const ActionActor& actor) { return actor.unit->kind; }
inline bool HasKind(const ActionActor& actor, int32_t kinds) { return (actor.unit->kind & kinds) != 0; }

// The unit vector from one point to another; (0, 0) when they coincide.
Vec2 UnitVector(const Vec2& from, const Vec2& to);
// Squared distance between two points.
float DistanceSquared(const Vec2& p, const Vec2& q);
// Stands the node at (x, y) at once: the old position becomes the previous one.
void JumpNode(cMovableNode& node, float x, float y);
// An effect in world coordinates.
void SpawnEffect(int type, float x, float y, float height = 0.0f, float value = 0.0f, int layer = 3);
// The actor's pending damage becomes its full HP: it goes after this sub-step.
void UseUp(ActionActor& actor);
// A hop unless the actor is already in the air.
void Hop(ActionActor& actor);
// The battle's commander while it is active, else null.
ActionActor* Commander(const CSatanBattle& battle);
// The engine's actor in that slot while it is active, else null.
ActionActor* ActiveSlot(CToviActionEngine& engine, int slot);

}  // namespace satanactor
