// The small reads and moves the evil-lord unit rules share.
#include "modes/evillord/units/SatanActorSupport.h"

#include "modes/evillord/battle/CSatanBattle.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/util/cMovableNode.h"
#include "world/effect/EffectPool.h"

namespace satanactor {

namespace {
constexpr float kHopGravity = 0.9f;
constexpr float kHopSpeed = 8.0f;
constexpr int kWorldCoordinates = 1;
}  // namespace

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

void UseUp(ActionActor& actor) { actor.pendingDamage = actor.unit->maxHp; }

void Hop(ActionActor& actor) {
  if (actor.jumping != 0) return;
  actor.jumping = 1;
  actor.gravity = kHopGravity;
  actor.verticalSpeed = kHopSpeed;
}

ActionActor* Commander(const CSatanBattle& battle) {
  ActionActor* commander = battle.summon.commander;
  return commander != nullptr && commander->active != 0 && commander->unit != nullptr ? commander : nullptr;
}

ActionActor* ActiveSlot(CToviActionEngine& engine, int slot) {
  if (slot < 0 || slot >= CToviActionEngine::kMaxActors) return nullptr;
  ActionActor& actor = engine.Actor(slot);
  return actor.active != 0 && actor.unit != nullptr ? &actor : nullptr;
}

}  // namespace satanactor
