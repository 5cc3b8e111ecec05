// The evil-lord units' hits on each other, the commander's touches, and their defeat.
#include "modes/evillord/units/SatanActorCallbacks.h"

#include <cmath>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/units/SatanActorSupport.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/unit/UnitFields.h"

using satanactor::HasKind;
using satanactor::Position;
using satanactor::Pushable;
using satanactor::kShotKinds;

namespace {

// Settles what happens when two battle units meet and when one is defeated. In these functions
// actor is the unit being hit and other the one hitting it. Hit sorts out pairs that ignore each
// other, gives the commander's touches their own rules, then has Damage work out the blow and
// React the push or sleep that follows. Damage gathers in pendingDamage and is not taken from hp
// here. SatanActor_OnDeath removes or replaces the defeated unit, drops its pickups and checks
// whether the last enemy has gone.
constexpr int32_t kPowerFamily = satankind::kPower | satankind::kEPower | satankind::kBPower;
constexpr int32_t kShotFamily = satankind::kShot | satankind::kEShot | satankind::kBShot;
constexpr int32_t kSpeedFamily = satankind::kSpeed | satankind::kESpeed | satankind::kBSpeed;
constexpr int32_t kFallingKinds = 0x800FFF;
constexpr int32_t kTimeRestoreState = 19;

// Attack types.
constexpr int32_t kDamaging = 1;
constexpr int32_t kPushing = 2;
constexpr int32_t kSleeping = 4;

constexpr int32_t kSleepStopFrames = 10;

int32_t AttackType(const ActionActor& actor) { return UnitInt(*actor.unit, evillordunit::kAttackType); }
int32_t BodyType(const ActionActor& actor) { return UnitInt(*actor.unit, evillordunit::kBodyType); }

// Away from the other, slowed by the actor's resistance; the effect shows
// whether the blow was the last.
void KnockBack(ActionActor& actor, const ActionActor& other, bool withEffect) {
  satanactor::KnockBackAlong(actor, satanactor::UnitVector(Position(other), Position(actor)));
  if (!withEffect) return;
  // The blow just dealt is already in pendingDamage: hp 10 with 4 pending leaves 6 and shows 112,
  // with 10 pending it leaves 0 and shows 111.
  const int effect = int64_t(actor.hp) - int64_t(actor.pendingDamage) > 0 ? 112 : 111;
  satanactor::SpawnEffect(effect, (actor.positionNode->x + other.positionNode->x) * 0.5f,
                          (actor.positionNode->y + other.positionNode->y) * 0.5f, 0.0f, 0.0f, 2);
}

void PushAway(ActionActor& actor, const ActionActor& other) {
  actor.positionNode->MoveByVec(satanactor::UnitVector(Position(other), Position(actor)), 2);
}

void FallAsleep(ActionActor& actor) {
  // Without this test, repeated hits would keep restarting the sleep counter and the unit would
  // never wake.
  if ((actor.signalWord & kSatanAsleep) != 0 || actor.countdown > 0) return;
  actor.aiState = satanai::kAsleep;
  actor.stepCounter = 0;
  actor.signalWord |= kSatanAsleep;
  cMovableNode& node = *actor.positionNode;
  // Aiming the node at its own place with no speed cancels a move under way, so the sleeper does
  // not drift on.
  node.targetX = node.x;
  node.targetY = node.y;
  node.velocityX = node.velocityY = 0.0f;
  node.framesLeft = kSleepStopFrames;
}

// A hit on the commander costs a stock, down to the last one; its HP never falls by hits.
void CostStock(SummonState& summon) {
  if (summon.stock <= 1) return;
  --summon.stock;
  // The ceiling falls with the stock and power is cut to fit: from 300 with 100 a stock, a power
  // of 250 becomes 200.
  summon.maxPower -= summon.maxPowerPerStock;
  if (summon.power > summon.maxPower) summon.power = summon.maxPower;
  // The range is cut down to a whole number: 100 less 12.5 gives 87. The same value decides how
  // near a unit must be to be recruited.
  summon.levelStats[1] = static_cast<int32_t>(static_cast<float>(summon.levelStats[1]) - summon.rangePerStock);
}

// The damaging blow; returns what the matchup made of it.
int Damage(CSatanBattle& battle, ActionActor& actor, ActionActor& other) {
  // Landing a blow ends the hitter's assault.
  if (other.aiState == satanai::kAssault) other.aiState = satanai::kWait;
  // Such a hitter is spent by its first damaging blow. Its stats are still read below, so UseUp
  // has to leave them in place.
  if (other.kindFlags == ActionActor::kDiesOnWall) satanactor::UseUp(other);
  PlaySE(HasKind(other, kShotKinds) ? 28 : 26);
  const int resolved = SatanActor_ResolveKinds(battle, actor, other);
  // A matchup has already added its damage, and the plain blow must not come on top.
  if (resolved != 0) return resolved;
  // Own units near the commander stand twice as firm.
  const int32_t factor = actor.team == 2 && (actor.signalWord & kSatanOutOfRange) == 0 ? 2 : 1;
  // An attack of 30 against a stat2 of 10 deals 20, or 10 to an own unit near the commander. 64
  // bits keep large stats from overflowing.
  const int64_t damage = int64_t(other.stats.stat1) - int64_t(actor.stats.stat2) * factor;
  // The hitter lets go of its target even when the blow does nothing, so that it has to search
  // anew.
  other.target = {};
  if (damage <= 0) return resolved;
  if (actor.unit->kind == satankind::kMao) {
    CostStock(battle.summon);
  } else {
    actor.pendingDamage = static_cast<int32_t>(int64_t(actor.pendingDamage) + damage);
  }
  return resolved;
}

void React(ActionActor& actor, ActionActor& other) {
  switch (AttackType(other)) {
    case kDamaging: KnockBack(actor, other, true); break;
    case kSleeping: FallAsleep(actor); break;
    case kPushing:
      if (Pushable(actor)) PushAway(actor, other);
      break;
    default:
      // Other attack types only knock back, without an effect, and only when both bodies are of
      // type 1.
      if (BodyType(actor) == 1 && BodyType(other) == 1 && Pushable(actor)) KnockBack(actor, other, false);
      break;
  }
}

// Units that do not hit each other still shove apart; a flying shot ends on them.
void Brush(ActionActor& actor, const ActionActor& other) {
  // Own units do not shove units of an odd team number, such as 1 or 5, nor end their shots.
  if (other.team == 2 && (actor.team & 1) != 0) return;
  if (actor.kindFlags == ActionActor::kDiesOnWall) {
    satanactor::UseUp(actor);
    return;
  }
  // Units in an assault and guardians neither shove nor get shoved. Only actor is moved here.
  if (BodyType(actor) == 1 && BodyType(other) == 1 && actor.aiState != satanai::kAssault &&
      other.aiState != satanai::kAssault && actor.unit->kind != satankind::kGuardian &&
      other.unit->kind != satankind::kGuardian && Pushable(actor)) {
    PushAway(actor, other);
  }
}

void Hit(CSatanBattle& battle, ActionActor& actor, ActionActor& other) {
  if (battle.IsEventRunning()) return;
  // A unit and what it has sent out never hit each other.
  if (actor.parent == &other || other.parent == &actor) return;
  if (actor.team == 5 && other.team == 5) return;
  if (BodyType(actor) == 0 || BodyType(other) == 0) return;
  // Speed units hop when they meet an effect, which spares them the damage and the reaction.
  if (HasKind(actor, kSpeedFamily) && HasKind(other, satankind::kEffect)) {
    satanactor::Hop(actor);
    return;
  }
  if (actor.unit->kind == satankind::kMao && !SatanActor_TouchCommander(battle, actor, other)) return;

  // hitMask holds the kinds a hitter can strike. Gates need more than the mask: only team 2 can
  // hit them.
  const bool hit = (actor.unit->kind & other.hitMask) != 0 && (actor.unit->kind != satankind::kGate || other.team == 2);
  if (!hit) {
    Brush(actor, other);
    return;
  }
  // A unit not yet recruited deals no damage, but its blow still reaches React.
  if (AttackType(other) == kDamaging && other.recruitable == 0) {
    // A result of 2, speed striking power, ends the hit without knock-back.
    if (Damage(battle, actor, other) == 2) return;
  }
  React(actor, other);
}

}  // namespace

int SatanActor_ResolveKinds(CSatanBattle& battle, ActionActor& actor, const ActionActor& other) {
  // Power beats shot, shot beats speed, speed beats power; the same family deals the even blow.
  struct Matchup {
    int32_t hit;
    int32_t hitter;
    bool even;
    int result;
  };
  static constexpr Matchup kMatchups[] = {
      {kPowerFamily, kSpeedFamily, false, 2},
      {kSpeedFamily, kShotFamily, false, 1},
      {kShotFamily, kPowerFamily, false, 1},
      {kPowerFamily, kPowerFamily, true, 1},
      {kSpeedFamily, kSpeedFamily, true, 1},
      {kShotFamily, kShotFamily | satankind::kEffect, true, 1},
  };
  for (const Matchup& m : kMatchups) {
    // The first fitting row decides. Losing pairs such as power striking speed have no row, so
    // they return 0 and Damage goes on to the plain blow.
    if (!HasKind(actor, m.hit) || !HasKind(other, m.hitter)) continue;
    const int32_t damage = m.even ? battle.damageResolve1 : battle.damageResolve0;
    actor.pendingDamage = static_cast<int32_t>(int64_t(actor.pendingDamage) + damage);
    return m.result;
  }
  return 0;
}

bool SatanActor_TouchCommander(CSatanBattle& battle, ActionActor&, ActionActor& other) {
  SummonState& summon = battle.summon;
  const float x = other.positionNode->x;
  const float y = other.positionNode->y;
  // Touching recruits a unit just as coming into range does in SatanActor_Update, with a different
  // effect.
  if (other.recruitable != 0) {
    other.recruitable = 0;
    other.team = 2;
    satanactor::SpawnEffect(15, x, y);
    return false;
  }
  if (other.unit->category == satanactor::kRestorePointCategory && summon.collectedPoints > 0) {
    if (Global* global = Global::Existing()) global->AddCappedCounter(static_cast<uint32_t>(summon.collectedPoints));
    // Emptying the points keeps the next contact from banking them again.
    summon.collectedPoints = 0;
    battle.state = kTimeRestoreState;
    // Gives back what CostStock took: the power ceiling, the stocks and the range. Nothing returns
    // here, so the tests below still apply to the restore point.
    summon.maxPower = summon.levelMaxPower;
    summon.stock = static_cast<int32_t>(summon.levelStock);
    summon.levelStats[1] = static_cast<int32_t>(summon.levelRange);
    PlaySE(40);
    CPostSeq::SetFade(0xFFFFFFFFu, 1, CPostSeq::Current(), 15);
  }
  // Effects sent out by an own unit pass the commander by.
  if (other.unit->kind == satankind::kEffect && other.parent != nullptr && other.parent->team == 2) return false;
  if (HasKind(other, satankind::kBig4)) {
    satanactor::UseUp(other);
    summon.big4Ready = 1;
    const int32_t kind = other.unit->kind;
    // The kinds are bits and the first match counts; a Big-4 item with none of the three named
    // bits is stored as 3.
    summon.big4Collected = (kind & satankind::kBig4Fire) != 0     ? 0
                           : (kind & satankind::kBig4Insect) != 0 ? 2
                           : (kind & satankind::kBig4Plant) != 0  ? 1
                                                                  : 3;
    PlaySE(34);
    satanactor::SpawnEffect(9, x, y);
    return false;
  }
  if (other.unit->kind == satankind::kMinister) {
    // The commander's touch defeats a minister at once.
    satanactor::UseUp(other);
    satanactor::SpawnEffect(23, x, y);
    return false;
  }
  return true;
}

int SatanActor_OnHit(CToviActionEngine* engine, ActionActor* actor, ActionActor* other, int) {
  CSatanBattle* battle = satanactor::BattleOf(engine, actor, other);
  if (battle == nullptr || other == nullptr) return 1;
  Hit(*battle, *actor, *other);
  return 1;
}

int SatanActor_OnDeath(CToviActionEngine* engine, ActionActor* actorPtr, ActionActor*, int) {
  CSatanBattle* battle = satanactor::BattleOf(engine, actorPtr, nullptr);
  if (battle == nullptr) return 1;
  ActionActor& actor = *actorPtr;
  const float x = actor.positionNode->x;
  const float y = actor.positionNode->y;
  const bool successor = UnitInt(*actor.unit, evillordunit::kSuccessorUnitId) >= 0;
  // Falling kinds of other teams stay active so that their defeat can play out; own ones vanish at
  // once. The remaining kinds go, or are replaced, within this call.
  if (HasKind(actor, kFallingKinds)) {
    if (actor.team == 2) {
      actor.active = 0;
      satanactor::SpawnEffect(5, x, y, 10000.0f, 1.0f);
    } else {
      // The stage's units fly away, or turn into their successors, from the next step.
      actor.positionNode->DisableBounds();
      actor.stepCounter = 0;
      // This state also exempts a guardian from its leash in SatanActor_Update.
      actor.aiState = satanai::kDefeated;
      PlaySE(31);
      battle->CountKO(&actor);
    }
  } else {
    if (HasKind(actor, kShotKinds)) {
      actor.positionNode->DisableBounds();
      actor.stepCounter = 0;
    }
    if (successor) {
      SatanActor_Spawn(*battle, actor);
    } else {
      actor.active = 0;
    }
  }

  battle->DropPickups(static_cast<int32_t>(UnitFloat(*actor.unit, evillordunit::kDropValue)), x, y);
  // This points at the actor itself and is no copy, so later changes to the actor show through it.
  battle->lastDefeated = &actor;
  // CountKO above must have counted this enemy already, or the last one would not bring the two
  // numbers level.
  if (HasKind(actor, satankind::kEnemy) && battle->enemiesDefeated == battle->enemiesPlaced &&
      CSatanZemra::Running() != nullptr) {
    battle->StartLabel("LastEnemyKO");
    battle->hpBars = 0;
  }
  return 1;
}

void CSatanBattle::CountKO(const ActionActor* actor) {
  if (actor == nullptr || actor->unit == nullptr) return;
  // The counters go in by reference, and the unit's kind decides which of them rise.
  SatanActor_CountKind(actor->unit->kind, enemiesDefeated, bossesDefeated, ministersDefeated);
}
