// The small reads and moves the evil-lord and knight unit rules share.
#include "modes/evillord/units/SatanActorSupport.h"

#include <cmath>
#include <numbers>

#include "modes/evillord/battle/CSatanBattle.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/util/cMovableNode.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace satanactor {

namespace {
constexpr float kHopGravity = 0.9f;
constexpr float kHopSpeed = 8.0f;
constexpr int kWorldCoordinates = 1;
constexpr float kKnockBackDistance = 32.0f;
constexpr int32_t kKnockBackFrames = 10;
constexpr int kMaskBits = 32;
}  // namespace

// A guard for rules that get only an engine and actors. The running battle must own this very
// engine, so a call from another engine yields null. Past this check the actor's unit and position
// node can be read without further tests, and those of other too if it was given.
CSatanBattle* BattleOf(const CToviActionEngine* engine, const ActionActor* actor, const ActionActor* other) {
  CSatanBattle* battle = CSatanBattle::Running();
  if (battle == nullptr || engine == nullptr || battle->engine.get() != engine) return nullptr;
  if (actor == nullptr || actor->unit == nullptr || actor->positionNode == nullptr) return nullptr;
  if (other != nullptr && (other->unit == nullptr || other->positionNode == nullptr)) return nullptr;
  return battle;
}

Vec2 UnitVector(const Vec2& from, const Vec2& to) {
  Vec2 out;
  NormalizeVec2(nullptr, &out, {to.x - from.x, to.y - from.y});
  return out;
}

float DistanceSquared(const Vec2& p, const Vec2& q) {
  const float dx = p.x - q.x;
  const float dy = p.y - q.y;
  return dx * dx + dy * dy;
}

// The target is set along with the position and the frame count cleared, so no earlier move
// carries on from the new place. The previous position keeps the old place, unlike in FollowOwner.
void JumpNode(cMovableNode& node, float x, float y) {
  node.prevX = node.x;
  node.prevY = node.y;
  node.framesLeft = 0;
  node.x = node.targetX = x;
  node.y = node.targetY = y;
}

void SpawnEffect(int type, float x, float y, float height, float value, int layer) {
  EffectEntry(kWorldCoordinates, layer, x, y, height, type, 0, value, 0.0f);
}

// Overwrites damage gathered so far instead of adding to it. Full HP is enough whatever the unit
// has left, as long as its HP is not above the maximum.
void UseUp(ActionActor& actor) { actor.pendingDamage = actor.unit->maxHp; }

void Hop(ActionActor& actor) {
  // Without this check a second call in mid-air would restart the upward speed.
  if (actor.jumping != 0) return;
  actor.jumping = 1;
  actor.gravity = kHopGravity;
  actor.verticalSpeed = kHopSpeed;
}

// Null means there is no commander to act on, and callers have to handle it: own units then count
// as out of range and assault orders are ignored.
ActionActor* Commander(const CSatanBattle& battle) {
  ActionActor* commander = battle.summon.commander;
  return commander != nullptr && commander->active != 0 && commander->unit != nullptr ? commander : nullptr;
}

ActionActor* ActiveSlot(CToviActionEngine& engine, int slot) {
  if (slot < 0 || slot >= CToviActionEngine::kMaxActors) return nullptr;
  ActionActor& actor = engine.Actor(slot);
  return actor.active != 0 && actor.unit != nullptr ? &actor : nullptr;
}

void KnockBackAlong(ActionActor& actor, const Vec2& away) {
  // Besides sparing heavy units, this keeps the share below positive. A resistance of 12000 would
  // give -0.4 and pull the actor toward the blow.
  if (!Pushable(actor)) return;
  // For a unit vector, resistance 0 gives a share of 2 and a push of 64 pixels, 5000 gives 32
  // pixels and 7500 gives 16, each over the same 10 frames.
  const float share = (1.0f - static_cast<float>(actor.stats.stat4) / 10000.0f) * 2.0f;
  actor.positionNode->MoveDir({away.x * share, away.y * share}, kKnockBackDistance, kKnockBackFrames);
}

void Launch(ActionActor& shot, const Vec2& direction) {
  // Replaces the flags the shot was spawned with, so dying on a wall is the only one left set.
  shot.kindFlags = ActionActor::kDiesOnWall;
  shot.positionNode->DisableBounds();
  const float speed = shot.stats.stat3;
  shot.positionNode->MoveForever({direction.x * speed, direction.y * speed});
  if (shot.drawable == nullptr) return;
  // acos needs x within -1 to 1, hence the unit vector, and it cannot tell up from down; the sign
  // of y decides that below. Up (0, -1) gives rotation 0, right (1, 0) gives minus a quarter turn
  // and down (0, 1) minus a half turn.
  const float angle = std::acos(direction.x);
  constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
  shot.drawable->packet.rotation = direction.y > 0.0f ? -angle - kQuarterTurn : angle - kQuarterTurn;
}

bool OutsideMap(const CMapChip& map, const ActionActor& actor) {
  const float width = static_cast<float>(map.TileWidth() * map.Width());
  const float height = static_cast<float>(map.TileHeight() * map.Height());
  const UnitBox& box = actor.unit->box;
  const float x = actor.positionNode->x;
  const float y = actor.positionNode->y;
  // A box that just touches the edge still counts as inside. On a map 640 pixels wide, a box whose
  // left side is -16 is out only once x passes 656.
  return x + box.left > width || x + box.right < 0.0f || y + box.top > height || y + box.bottom < 0.0f;
}

void FollowOwner(ActionActor& actor) {
  if (actor.parent == nullptr || actor.parent->positionNode == nullptr) return;
  const float x = actor.parent->positionNode->x + actor.displacementNode->x +
                  UnitFloat(*actor.unit, evillordunit::kSpawnOffsetX);
  const float y = actor.parent->positionNode->y + actor.displacementNode->y +
                  UnitFloat(*actor.unit, evillordunit::kSpawnOffsetY);
  cMovableNode& node = *actor.positionNode;
  // The previous position is set to the new one too, so the part shows no movement of its own
  // between two steps.
  node.x = node.prevX = node.targetX = x;
  node.y = node.prevY = node.targetY = y;
  node.framesLeft = 0;
}

// Picks which of the unit's three mode fields applies; SatanActor_Move switches on the number
// returned. With 200 max HP, 150 left reads the high field, 90 the middle one and 30 the low one.
int32_t WanderBand(const ActionActor& actor) {
  const int32_t maxHp = actor.unit->maxHp;
  const float ratio = maxHp > 0 ? static_cast<float>(actor.hp) / static_cast<float>(maxHp) : 1.0f;
  if (ratio >= 0.6f) return UnitInt(*actor.unit, evillordunit::kWanderHigh);
  if (ratio >= 0.3f) return UnitInt(*actor.unit, evillordunit::kWanderMiddle);
  return UnitInt(*actor.unit, evillordunit::kWanderLow);
}

Vec2 RandomHeading() {
  const float angle = static_cast<float>(compat::rand() % 100000 - 50000) / 1000.0f;
  // Cosine and sine of one angle always give length 1, so callers can scale the result by a
  // distance directly.
  return {std::cos(angle), std::sin(angle)};
}

Vec2 CardinalVector(int direction) {
  // Screen coordinates: y grows downward, so up is -1. The order must match the direction
  // constants, which index this table.
  static constexpr Vec2 kDirections[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
  return direction >= kDirUp && direction <= kDirLeft ? kDirections[direction] : Vec2{};
}

bool TileBlocks(const CMapChip& map, int32_t terrainMask, float x, float y) {
  const int tile = map.GetChipAtPixel(CMapChip::kCollision, x, y);
  // The tile number is a bit position in the mask: a mask of 10 blocks tiles 1 and 3. Numbers
  // outside 0 to 31 have no bit and do not block, and testing them first avoids an undefined
  // shift.
  return tile >= 0 && tile < kMaskBits && (static_cast<uint32_t>(terrainMask) >> tile & 1u) != 0;
}

bool BoxBlocked(const CMapChip& map, const ActionActor& actor, const Vec2& step, bool outsideBlocks) {
  const UnitBox& box = actor.unit->box;
  const float x = actor.positionNode->x + step.x;
  const float y = actor.positionNode->y + step.y;
  const float width = static_cast<float>(map.Width() * map.TileWidth());
  const float height = static_cast<float>(map.Height() * map.TileHeight());
  const float xs[2] = {x + box.left, x + box.right};
  const float ys[2] = {y + box.top, y + box.bottom};
  for (const float cx : xs) {
    for (const float cy : ys) {
      // The map's width and height are already the first pixels outside, hence >= on those sides.
      if (outsideBlocks && (cx < 0.0f || cy < 0.0f || cx >= width || cy >= height)) return true;
      if (TileBlocks(map, actor.unit->terrainMask, cx, cy)) return true;
    }
  }
  return false;
}

float TargetScore(const ActionActor& searcher, const ActionActor& candidate, int32_t rule,
                  const ActionActor* reference) {
  switch (rule) {
    case 0: return GetDistance(Position(candidate), Position(searcher));
    case 1: return static_cast<float>(candidate.hp);
    case 2: {
      const int32_t maxHp = candidate.unit->maxHp;
      // Integer division on purpose: 100 of 100 gives 1, 99 of 100 gives 0 and 200 of 100 gives 2.
      // Hurt candidates therefore tie at 0, and PickTarget settles ties by chance.
      const int64_t whole = maxHp > 0 ? candidate.hp / maxHp : 1;
      // Widened to 64 bits so that adding two large stats cannot overflow.
      return static_cast<float>((int64_t(candidate.stats.stat1) + int64_t(candidate.stats.stat2)) * whole);
    }
    case 3: return reference != nullptr ? GetDistance(Position(candidate), Position(*reference)) : 0.0f;
    default: return 0.0f;
  }
}

// The list lives in one static buffer, so use it up before asking again; a second search
// overwrites the first one's result. The count is capped at the buffer's size.
ActionActor* const* ActorsAround(CToviActionEngine& engine, const Vec2& point, float radius, int* count) {
  static ActionActor* found[CToviActionEngine::kMaxActors];
  const int n = engine.FindInRadius(point, radius, found);
  *count = n < CToviActionEngine::kMaxActors ? n : CToviActionEngine::kMaxActors;
  return found;
}

}  // namespace satanactor
