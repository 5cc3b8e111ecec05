// The knight battle's walking enemies: wait, search, chase, wander, dizzy, held and lured by a bell.
#include "modes/knight/units/KnightEnemyAI.h"

#include "modes/evillord/units/SatanActorSupport.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "platform/graphics/Colours.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/util/cMovableNode.h"
#include "world/unit/UnitFields.h"

using satanactor::Position;

namespace knightai {

// Drives the walking enemies through a state machine kept in each actor's aiState, with
// stepCounter as the clock its states reset. The usual round is wait, search, then chase if a
// target was found or wander if not, and back to the start. KnightEnemy_Step picks the state and
// the other functions do its work, most of them reporting whether it is finished. Dizzy, held and
// lured are entered by writing aiState from elsewhere, as no state here leads into them. The chase
// keeps its victim in target, while targetActor holds the carrier or the bell.
constexpr float kChaseReach = 2.0f;
// Goes together with kChaseReach: a step of 2 x stat3 over 2 frames makes stat3 the distance per
// frame. Changing only one of the two changes the walking speed.
constexpr int32_t kChaseStepFrames = 2;
constexpr float kDizzySpin = 0.4f;
constexpr int32_t kDizzyMarkTexture = 21;
constexpr int32_t kDizzyMarkBeat = 15;
constexpr int32_t kStruggleFrames = 2;

void Face(ActionActor& actor, const Vec2& direction) {
  actor.facingX = direction.x;
  actor.facingY = direction.y;
}

// The searcher is left out by address, since its own kind may be among those in its secondMask.
bool Counts(const ActionActor& actor, const ActionActor& candidate) {
  return candidate.active != 0 && candidate.unit != nullptr && &candidate != &actor && candidate.hp > 0 &&
         (candidate.unit->kind & actor.unit->secondMask) != 0;
}

// A shooter's shot leaves from one facing ahead toward the target.
void Shoot(CKnightBattle& battle, ActionActor& actor, const ActionActor& target) {
  // The start point is taken from the facing held before the turn below, so moving Face above
  // these lines would shift where the shot appears.
  const float x = actor.positionNode->x + actor.facingX;
  const float y = actor.positionNode->y + actor.facingY;
  const Vec2 direction = satanactor::UnitVector(Position(actor), Position(target));
  Face(actor, direction);
  ActionActor* shot = knightactor::SpawnUnit(battle, UnitInt(*actor.unit, knightunit::kChildUnitId), x, y);
  if (shot == nullptr) return;
  shot->parent = &actor;
  shot->aiState = kSearchNow;
  Face(*shot, direction);
  // Only a shot whose kind is exactly kEffect is launched here; another kind is left with its
  // parent, its facing and the search state.
  if (knightactor::IsExactly(*shot, knightkind::kEffect)) satanactor::Launch(*shot, direction);
}

bool Ready(const CKnightBattle* battle, const ActionActor* actor) {
  return battle != nullptr && battle->engine != nullptr && actor != nullptr && actor->unit != nullptr &&
         actor->positionNode != nullptr;
}

}  // namespace knightai

using knightai::Ready;

// A handle already held is kept without being resolved; KnightEnemy_Chase is what clears one whose
// actor is gone or dead. The search radius is stat5, the same distance at which the chase gives
// up.
bool KnightEnemy_FindTarget(CKnightBattle* battle, ActionActor* actor) {
  if (!Ready(battle, actor)) return false;
  if (!actor->target.IsNone()) return true;
  int count = 0;
  ActionActor* const* candidates =
      satanactor::ActorsAround(*battle->engine, Position(*actor), static_cast<float>(actor->stats.stat5), &count);
  const int32_t rule = UnitInt(*actor->unit, knightunit::kTargetValue);
  // Rule 3 measures from the knight.
  const ActionActor* knight = knightactor::KnightActor(*battle);
  const ActionActor* best = satanactor::PickTarget(
      candidates, count, UnitInt(*actor->unit, knightunit::kTargetOrder),
      [&](const ActionActor& candidate) { return knightai::Counts(*actor, candidate); },
      [&](const ActionActor& candidate) { return satanactor::TargetScore(*actor, candidate, rule, knight); });
  if (best == nullptr) return false;
  actor->target = best->Handle();
  return true;
}

// True means the chase is over: no target, target lost or out of range, or shot fired. Those
// checks come before the IsMoving test, so a target is dropped even in the middle of a step, while
// a new step or shot waits until the last move has ended.
bool KnightEnemy_Chase(CKnightBattle* battle, ActionActor* actor) {
  if (!Ready(battle, actor) || actor->target.IsNone()) return true;
  const ActionActor* target = knightactor::Resolve(*battle, actor->target);
  if (target == nullptr || target->hp <= 0) {
    actor->target = {};
    return true;
  }
  const float distance = GetDistance(Position(*actor), Position(*target));
  if (distance > static_cast<float>(actor->stats.stat5)) {
    actor->target = {};
    return true;
  }
  if (actor->positionNode->IsMoving()) return false;
  const int32_t attackKind = UnitInt(*actor->unit, knightunit::kAttackKind);
  // With an attack kind of 0 the walker closes in whatever the distance; other kinds walk only
  // while the target is farther than stat6.
  if (distance > static_cast<float>(actor->stats.stat6) || attackKind == 0) {
    // Touch attackers walk into their target; the hit rules do the damage.
    if (distance > knightai::kChaseReach) {
      TileWander(satanactor::UnitVector(Position(*actor), Position(*target)), actor,
                 knightai::kChaseReach * actor->stats.stat3, knightai::kChaseStepFrames, knightactor::MapOf(*battle));
    }
    return false;
  }
  // A kind other than 0 or 1 stands still within range until the target is lost or the time limit
  // in KnightEnemy_Step runs out. A shooter exactly on its target waits too, as there is no
  // direction to shoot in.
  if (attackKind != 1 || distance == 0.0f) return false;
  // A shooter without a shot unit still ends its chase.
  knightai::Shoot(*battle, *actor, *target);
  actor->target = {};
  return true;
}

bool KnightEnemy_Wander(CKnightBattle* battle, ActionActor* actor) {
  if (!Ready(battle, actor)) return true;
  // One move is meant to fill all the time left. With 60 wait frames and the counter at 20, it
  // covers 40 x stat3 over 40 frames; if it ends early, the next one is cut to what then remains.
  const int32_t left = UnitInt(*actor->unit, knightunit::kWaitFrames) - actor->stepCounter;
  if (left <= 0) return true;
  if (actor->positionNode->IsMoving()) return false;
  const float length = actor->stats.stat3 * static_cast<float>(left);
  const CMapChip* map = knightactor::MapOf(*battle);
  const ActionActor* knight = knightactor::KnightActor(*battle);
  const ActionActor* sage = knightactor::SageActor(*battle);
  const bool knightUp = knight != nullptr && knight->hp > 0;
  // Bands 2 and 3 head toward and away from the knight, and fall back to a random heading when he
  // is gone or has no HP. Bands 4 and 5 do the same with the sage but stand still without her.
  // They use MoveDir, which bypasses TileWander's wall turning and facing, so they set the facing
  // themselves.
  switch (satanactor::WanderBand(*actor)) {
    case 0: actor->positionNode->MoveBy(0.0f, 0.0f, left); break;
    case 1: TileWander(RandomDirection(), actor, length, left, map); break;
    case 2:
      TileWander(knightUp ? satanactor::UnitVector(Position(*actor), Position(*knight)) : RandomDirection(), actor,
                 length, left, map);
      break;
    case 3:
      TileWander(knightUp ? satanactor::UnitVector(Position(*knight), Position(*actor)) : RandomDirection(), actor,
                 length, left, map);
      break;
    case 4:
      if (sage != nullptr) {
        const Vec2 direction = satanactor::UnitVector(Position(*actor), Position(*sage));
        actor->positionNode->MoveDir(direction, length, left);
        knightai::Face(*actor, direction);
      }
      break;
    case 5:
      // Only turns away: one pixel over the frames left.
      if (sage != nullptr) {
        const Vec2 direction = satanactor::UnitVector(Position(*sage), Position(*actor));
        actor->positionNode->MoveDir(direction, 1.0f, left);
        knightai::Face(*actor, direction);
      }
      break;
    default: break;
  }
  return false;
}

void KnightEnemy_Dizzy(CKnightBattle* battle, ActionActor* actor) {
  if (!Ready(battle, actor)) return;
  // Carried, it does not wear off.
  if (knightactor::Resolve(*battle, actor->targetActor) == nullptr) {
    // Added in 64 bits and then clamped, so a value already at the 32-bit limit stays there and
    // does not wrap.
    actor->pendingDamage = ClampToInt32(int64_t(actor->pendingDamage) + 1);
  }
  if (actor->drawable == nullptr) return;
  DrawPacket& sprite = actor->drawable->packet;
  if (actor->jumping != 0) {
    sprite.pivotMode = DrawPacket::kPivotCentre;
    sprite.rotation += knightai::kDizzySpin;
  }
  // The mark swaps between two pictures every 15 counts: 0 to 14 show the one at 64, 15 to 29 the
  // one at 96, then 64 again.
  const float markU = (actor->stepCounter / knightai::kDizzyMarkBeat) % 2 == 0 ? 64.0f : 96.0f;
  DrawSprite(3, knightai::kDizzyMarkTexture, actor->positionNode->x, actor->positionNode->y - actor->height,
             sprite.depth + 1.0f, -16.0f, -64.0f, 32.0f, 32.0f, markU, 0.0f, 32.0f, 32.0f, colour::kWhite,
             DrawPacket::kDrawTexSprite);
}

// Halves stat3 for the time of the hold, so 4 becomes 2. It must run once per hold, which is why
// kHeld moves straight on to state 16; kHeldLast puts the unit's own value back.
void KnightEnemy_BeginHeld(ActionActor* actor) {
  if (actor == nullptr) return;
  actor->stepCounter = 0;
  actor->stats.stat3 *= 0.5f;
}

bool KnightEnemy_Struggle(CKnightBattle* battle, ActionActor* actor) {
  if (!Ready(battle, actor)) return true;
  const KnightCtrl* knight = knightactor::Knight(*battle);
  // The knight's grabbed pointer alone decides whether the hold goes on; once it names another
  // actor or none, the struggle is done.
  if (knight == nullptr || knight->grabbed != actor) return true;
  if (actor->positionNode->IsMoving()) return false;
  Vec2 facing{actor->facingX, actor->facingY};
  // stat3 serves twice here, as the amount of the turn and, doubled, as the length of the
  // two-frame move, so a halved stat3 also makes the circling turn less per move.
  RotateVec2(false, &facing, actor->stats.stat3);
  knightai::Face(*actor, facing);
  const float reach = 2.0f * actor->stats.stat3;
  actor->positionNode->MoveByVec({facing.x * reach, facing.y * reach}, knightai::kStruggleFrames);
  return false;
}

bool KnightEnemy_RingBell(CKnightBattle* battle, ActionActor* actor) {
  if (!Ready(battle, actor)) return true;
  ActionActor* bell = knightactor::Resolve(*battle, actor->targetActor);
  // A lure ends when the bell is gone, is out of HP, or is not exactly of the bell kind.
  if (bell == nullptr || !knightactor::IsExactly(*bell, knightkind::kBell) || bell->hp <= 0) return true;
  const UnitBox& box = actor->unit->box;
  const UnitBox& bellBox = bell->unit->box;
  const Vec2 at = Position(*actor);
  const Vec2 bellAt = Position(*bell);
  const auto touches = [&](const Vec2& p) {
    return RectsIntersect(p.x + box.left, p.y + box.top, p.x + box.right, p.y + box.bottom, bellAt.x + bellBox.left,
                          bellAt.y + bellBox.top, bellAt.x + bellBox.right, bellAt.y + bellBox.bottom);
  };
  if (!touches(at)) return true;
  // Written anew on each step of contact, because the bell's own update clears the word after
  // handling it.
  bell->signalWord = knightactor::kBellRung;
  const Vec2 away = satanactor::UnitVector(bellAt, at);
  // The ringer backs off one unit at a time, but only if its box would still touch the bell there,
  // so it settles at the edge without losing contact. It keeps facing the bell while it backs
  // away.
  if (touches({at.x + away.x, at.y + away.y})) {
    actor->positionNode->MoveByVec(away, 1);
    knightai::Face(*actor, {-away.x, -away.y});
  }
  return false;
}

// In the switch, continue runs the next state at once and return ends the step. Each route round
// the machine must pass a state that returns, or the loop would not end: with a wait of 0 frames,
// states 0 and 1 still run into state 2, which returns.
void KnightEnemy_Step(CKnightBattle* battle, ActionActor* actor) {
  using namespace knightai;
  if (!Ready(battle, actor)) return;
  ActionActor& a = *actor;
  // Each pass runs one state; a state that finishes goes on to the next in the same step.
  for (;;) {
    switch (a.aiState) {
      case kStart: a.stepCounter = 0; a.aiState = kIdleWait; continue;
      case kIdleWait:
        if (a.stepCounter < UnitInt(*a.unit, knightunit::kWaitFrames)) return;
        a.aiState = 2;
        continue;
      case 2: a.aiState = kSearchNow; return;
      case kSearchNow: a.stepCounter = 0; a.aiState = 4; continue;
      case 4: a.aiState = 5; continue;
      case 5: a.aiState = KnightEnemy_FindTarget(battle, actor) ? 6 : 9; return;
      case 6: a.stepCounter = 0; a.aiState = kChase; continue;
      case kChase:
        // The count runs from state 6. On timeout the target has to be cleared here, or the next
        // search would keep the same one.
        if (a.stepCounter >= kChaseFrames) {
          a.target = {};
        } else if (!KnightEnemy_Chase(battle, actor)) {
          return;
        }
        a.aiState = 8;
        continue;
      case 8: a.aiState = kStart; return;
      case 11: a.aiState = kStart; continue;
      case 9: a.stepCounter = 0; a.aiState = kWander; continue;
      case kWander:
        if (!KnightEnemy_Wander(battle, actor)) return;
        a.aiState = kStart;
        continue;
      case kDizzy: a.stepCounter = 0; a.aiState = 13; continue;
      case 13: KnightEnemy_Dizzy(battle, actor); return;
      case kHeld: KnightEnemy_BeginHeld(actor); a.aiState = 16; continue;
      case 16:
        if (!KnightEnemy_Struggle(battle, actor)) return;
        a.aiState = kHeldLast;
        continue;
      // The speed is reloaded from the unit's row, not doubled, so a change made to stat3 during
      // the hold is dropped as well.
      case kHeldLast: a.stats.stat3 = a.unit->actorParams.stat3; a.aiState = kStart; return;
      case kLured: a.stepCounter = 0; a.aiState = 19; continue;
      case 19:
        if (!KnightEnemy_RingBell(battle, actor)) return;
        a.aiState = 20;
        continue;
      // The bell's handle must go, since the dizzy state reads the same field as the carrier and
      // would stop wearing off while it resolved.
      case 20: a.targetActor = {}; a.aiState = kStart; continue;
      default: return;
    }
  }
}
