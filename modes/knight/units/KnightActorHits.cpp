// The knight battle's hit rule: who ignores whom, bells luring enemies, the knight's, the sage's and big foes' say, thrown objects, harmless shoves and the blows with their knock-back.
#include "modes/evillord/units/SatanActorSupport.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "modes/knight/units/KnightBigFoes.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/util/cMovableNode.h"
#include "world/unit/UnitFields.h"

using satanactor::Position;

namespace knightactor {

namespace hitrules {

constexpr int32_t kTrapsAndEffects = knightkind::kTrap | knightkind::kEffect;
constexpr int32_t kHardHitWear = 1000;
constexpr int32_t kShoveFrames = 2;
constexpr int32_t kFatalFlash = 8;
constexpr int32_t kHitFlash = 4;

int32_t AttackType(const ActionActor& actor) { return UnitInt(*actor.unit, knightunit::kAttackType); }
int32_t BodyType(const ActionActor& actor) { return UnitInt(*actor.unit, knightunit::kBodyType); }

// Pairs that never touch: an owner and what it made, traps and effects among
// themselves, the knight and the sage, two fences.
bool Ignored(const ActionActor& actor, const ActionActor& other) {
  if (actor.parent == &other || other.parent == &actor) return true;
  if (IsKind(actor, kTrapsAndEffects) && IsKind(other, kTrapsAndEffects)) return true;
  if (IsKind(actor, knightkind::kPlayer) && IsKind(other, knightkind::kPlayer)) return true;
  return IsKind(actor, knightkind::kBuild) && IsKind(other, knightkind::kBuild);
}

// An enemy that targets bells is drawn to one it touches, unless the knight holds it.
bool Lured(ActionActor& actor, const ActionActor& other) {
  if (!IsExactly(other, knightkind::kBell) || (actor.unit->secondMask & knightkind::kBell) == 0) return false;
  if (actor.aiState >= knightai::kHeld && actor.aiState <= knightai::kHeldLast) return false;
  actor.aiState = knightai::kLured;
  actor.targetActor = other.Handle();
  return true;
}

// The knight, the sage or a big foe may end the hit on itself.
bool Allowed(CKnightBattle& battle, ActionActor& actor, ActionActor& other) {
  if (KnightBigFoe* enemy = BigFoeOf(actor)) return enemy->OnHit(&other) != 0;
  KnightCtrl* knight = Knight(battle);
  if (knight != nullptr && knight->actor == &actor) return Knight_OnHit(knight, &other) != 0;
  PriestCtrl* sage = Sage(battle);
  if (sage != nullptr && sage->actor == &actor) return Priest_OnHit(sage, &other) != 0;
  return true;
}

// Away from the other; from the same spot the later-spawned one goes toward -x.
Vec2 AwayFrom(const ActionActor& actor, const ActionActor& other) {
  const Vec2 from = Position(other);
  const Vec2 to = Position(actor);
  if (from.x == to.x && from.y == to.y) return {actor.serial > other.serial ? -1.0f : 1.0f, 0.0f};
  return satanactor::UnitVector(from, to);
}

// The knight's slash: a hard object stops it without damage. False ends the hit.
bool CountSlash(CKnightBattle& battle, const ActionActor& actor, const ActionActor& other) {
  KnightCtrl* knight = Knight(battle);
  if (knight == nullptr || !IsExactly(other, knightkind::kSlash) || other.parent == nullptr ||
      other.parent != knight->actor) {
    return true;
  }
  const bool hard = BodyType(actor) == kHardBody;
  if (knight->tool != nullptr) knight->hitCount += hard ? kHardHitWear : 1;
  return !hard;
}

void Blow(CKnightBattle& battle, ActionActor& actor, ActionActor& other) {
  if (!CountSlash(battle, actor, other)) return;
  if (other.kindFlags == ActionActor::kDiesOnWall) {
    other.signalWord |= kSpentShot;
    satanactor::UseUp(other);
  }
  other.target = {};
  const int64_t damage = int64_t(other.stats.stat1) - int64_t(actor.stats.stat2);
  if (damage > 0) actor.pendingDamage = ClampToInt32(int64_t(actor.pendingDamage) + damage);

  const Vec2 away = AwayFrom(actor, other);
  satanactor::KnockBackAlong(actor, away);
  const float x = (actor.positionNode->x + other.positionNode->x) * 0.5f;
  const float y = (actor.positionNode->y + other.positionNode->y) * 0.5f;
  satanactor::SpawnEffect(kHitEffect, x, y);
  if (int64_t(actor.hp) - int64_t(actor.pendingDamage) < 1) {
    satanactor::SpawnEffect(kBreakEffect, x, y);
    actor.flashFrames = kFatalFlash;
    actor.facingX = away.x;
    actor.facingY = away.y;
  } else {
    actor.flashFrames = kHitFlash;
  }
}

// Bait holds every actor of the unit for its wait frames from now on, and is used up.
void TakeBait(CKnightBattle& battle, ActionActor& actor, ActionActor& other) {
  static_assert(knightunit::kWaitFrames.word == 46, "the wait frames are the record's fifth sub-unit word");
  UnitRecord* record = battle.unitTable != nullptr ? battle.unitTable->FindUnit(actor.unit->id) : nullptr;
  if (record == actor.unit) record->subUnits[4] = UnitInt(*other.unit, knightunit::kWaitFrames);
  actor.stepCounter = 0;
  satanactor::UseUp(other);
}

}  // namespace hitrules

void Hit(CKnightBattle& battle, ActionActor& actor, ActionActor& other) {
  using namespace hitrules;
  if (Ignored(actor, other) || Lured(actor, other)) return;
  if (!Allowed(battle, actor, other)) return;
  if (IsKind(actor, knightkind::kBomb)) actor.pendingDamage = ClampToInt32(int64_t(actor.unit->maxHp) + 1);

  if (actor.unit->category == knightcategory::kThrown && (other.unit->kind & actor.hitMask) != 0) {
    actor.pendingDamage = ClampToInt32(int64_t(actor.pendingDamage) + 1);
    PlaySE(kThrownHitSound);
    return;
  }
  if ((actor.unit->kind & other.hitMask) == 0) {
    // A harmless contact only shoves solid bodies apart; fences stand firm.
    if (!IsKind(other, knightkind::kBuild) && satanactor::Pushable(actor) && BodyType(actor) != 0 &&
        BodyType(other) != 0) {
      actor.positionNode->MoveByVec(satanactor::UnitVector(Position(other), Position(actor)), kShoveFrames);
    }
    return;
  }
  switch (AttackType(other)) {
    case kDamaging: Blow(battle, actor, other); break;
    case kBait: TakeBait(battle, actor, other); break;
    default:
      if (satanactor::Pushable(actor)) {
        actor.positionNode->MoveByVec(satanactor::UnitVector(Position(other), Position(actor)), 1);
      }
      break;
  }
}

}  // namespace knightactor
