// The small reads and moves the evil-lord and knight unit rules share: positions, directions, effects, hops, pushes, shots, target picks, wall tests and the evil lord's commander.
#pragma once

#include <cstdint>

#include "compat/win32/Random.h"
#include "runtime/util/Geometry.h"
#include "world/action/CToviActionEngine.h"

class CMapChip;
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

// Knock-back resistance 10000 and above: never pushed.
inline constexpr int32_t kNeverPushed = 10000;
inline bool Pushable(const ActionActor& actor) { return actor.stats.stat4 < kNeverPushed; }
// Pushed 32 pixels over 10 frames along the direction, shortened by the
// actor's knock-back resistance; nothing for an actor that is never pushed.
void KnockBackAlong(ActionActor& actor, const Vec2& away);
// A shot flying on without end at its own speed along the direction (a unit
// vector), free of the map's bounds, dying on a wall, its sprite turned to face it.
void Launch(ActionActor& shot, const Vec2& direction);

// The actor's box lies wholly outside the map's pixels.
bool OutsideMap(const CMapChip& map, const ActionActor& actor);
// A part stands where its owner stands, shifted by its own offset and by its
// unit's spawn offset, and stops there. Nothing without an owner.
void FollowOwner(ActionActor& actor);

// The unit's wander mode for the share of its HP the actor has left: high
// from 0.6, middle from 0.3, else low; a unit without max HP counts as whole.
int32_t WanderBand(const ActionActor& actor);
// A unit vector at a random angle of (rand() % 100000 - 50000) / 1000 radians.
Vec2 RandomHeading();
// The unit vector of a screen direction (kDirUp ... kDirLeft); (0, 0) for others.
Vec2 CardinalVector(int direction);
// The collision tile under the pixel is one the terrain mask blocks.
bool TileBlocks(const CMapChip& map, int32_t terrainMask, float x, float y);
// One of the four corners of the actor's box, moved by the step, stands on a
// blocking tile, or (with outsideBlocks) outside the map.
bool BoxBlocked(const CMapChip& map, const ActionActor& actor, const Vec2& step, bool outsideBlocks);

// A candidate's score by a searcher's target value: 0 its distance to the
// searcher, 1 its HP, 2 its attack plus defence times the whole number of
// times its max HP fits in its HP (1 at full HP, 0 once hurt; a unit without
// max HP counts as whole), 3 its distance to the reference actor (0 without).
float TargetScore(const ActionActor& searcher, const ActionActor& candidate, int32_t rule,
                  const ActionActor* reference);
// The active actors around the point, at most the engine's 512, in a buffer
// the next call reuses.
ActionActor* const* ActorsAround(CToviActionEngine& engine, const Vec2& point, float radius, int* count);
// The best of the candidates that count by their score: with order 0 the
// largest wins, with order 1 the smallest; one scoring the same as the best
// so far takes its place on an even rand(). Null when none counts.
template <class Counts, class Score>
ActionActor* PickTarget(ActionActor* const* candidates, int count, int32_t order, Counts&& counts, Score&& score) {
  ActionActor* best = nullptr;
  float bestScore = 0.0f;
  for (int i = 0; i < count; ++i) {
    ActionActor& candidate = *candidates[i];
    if (!counts(candidate)) continue;
    const float value = score(candidate);
    bool take = best == nullptr;
    if (!take && value == bestScore) take = compat::rand() % 2 == 0;
    if (!take) take = (order == 0 && value > bestScore) || (order == 1 && value < bestScore);
    if (take) {
      best = &candidate;
      bestScore = value;
    }
  }
  return best;
}

}  // namespace satanactor
