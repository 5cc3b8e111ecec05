// The evil-lord units' targets and attacks: the target search, the chase, the shooters' shots and the successors of defeated units.
#include "modes/evillord/units/SatanActorCallbacks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "compat/win32/Random.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/units/SatanActorSupport.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/unit/UnitFields.h"

using satanactor::HasKind;
using satanactor::Position;
using satanactor::kShotKinds;

namespace {

constexpr int32_t kSummonKindBits = satankind::kPower | satankind::kShot | satankind::kSpeed;
constexpr int kShotSound = 27;

// Towers that shoot one of seven units at random, by name (Shift-JIS), and the first of their seven ids.
struct RandomShooter {
  const char* name;
  int32_t firstId;
};
// The names are compared byte for byte with the unit table's, so they are written as escapes that
// do not depend on this source's encoding.
constexpr RandomShooter kRandomShooters[] = {
    {"\x83\x65\x83\x58\x83\x67\x8D\xD4\x82\x50", 64},
    {"\x83\x65\x83\x58\x83\x67\x8D\xD4\x82\x51", 80},
    {"\x83\x65\x83\x58\x83\x67\x8D\xD4\x82\x52", 88},
};
constexpr int kRandomShots = 7;

// A listed tower draws one of seven consecutive ids: with first id 64 and a random 100, 100 % 7 =
// 2 gives unit 66. Other shooters use the child id in their own record.
int32_t ShotUnitId(const UnitRecord& shooter) {
  for (const RandomShooter& tower : kRandomShooters) {
    // The comparison is limited to the size of the name field, so a name that fills it without a
    // terminator is not read past its end.
    if (std::strncmp(shooter.name, tower.name, sizeof shooter.name) == 0) return compat::rand() % kRandomShots + tower.firstId;
  }
  return UnitInt(shooter, evillordunit::kChildUnitId);
}

// Decides whether the actor may target a candidate. Active and unit come first because the later
// tests read the unit's kind. The actor's secondMask names the kinds it goes for; a gate also
// requires the actor to be on team 2.
bool Counts(const ActionActor& actor, const ActionActor& candidate) {
  if (candidate.active == 0 || candidate.unit == nullptr || &candidate == &actor || candidate.hp <= 0) return false;
  if (candidate.recruitable != 0) return false;
  if ((candidate.unit->kind & actor.unit->secondMask) == 0) return false;
  return candidate.unit->kind != satankind::kGate || actor.team == 2;
}

// The team a shooter's child fights for.
int32_t ShotTeam(const UnitRecord& child) {
  if ((child.kind & kSummonKindBits) != 0) return 2;
  if ((child.kind & satankind::kEnemy) != 0) return 4;
  return 5;
}

void Shoot(CSatanBattle& battle, ActionActor& actor, const ActionActor& target) {
  const int32_t childId = ShotUnitId(*actor.unit);
  // Played before the unit is looked up, so the sound is heard even if no child appears.
  PlaySE(kShotSound);
  const UnitRecord* child = battle.unitTable != nullptr ? battle.unitTable->FindUnit(childId) : nullptr;
  if (child == nullptr) return;
  const float muzzle = static_cast<float>(actor.unit->cellSize);
  // The child appears one cell ahead along the facing held so far; the turn toward the target
  // follows below.
  ActionActor* shot = battle.engine->Spawn(child, actor.positionNode->x + actor.facingX * muzzle,
                                           actor.positionNode->y + actor.facingY * muzzle, 0.0f, ShotTeam(*child));
  const Vec2 direction = satanactor::UnitVector(Position(actor), Position(target));
  actor.facingX = direction.x;
  actor.facingY = direction.y;
  // The shooter has already turned by now, so it faces its target even when the engine gives no
  // actor for the child.
  if (shot == nullptr) return;
  shot->parent = &actor;
  shot->aiState = satanai::kSearch;
  shot->facingX = actor.facingX;
  shot->facingY = actor.facingY;
  // A shot flies along its shooter's facing until it hits or dies on a wall.
  if ((child->kind & kShotKinds) != 0) {
    satanactor::Launch(*shot, {actor.facingX, actor.facingY});
    // Children on team 5 do not search for themselves, since SatanActor_FindTarget turns odd teams
    // away, so a flying shot gets its shooter's target here.
    shot->target = actor.target;
  }
  battle.CountPlaced(shot);
}

// The target is kept as the last one and let go.
int EndOfAttack(ActionActor& actor) {
  // The slot number outlives the target for the matchup mark, which DrawMatchupMark looks up by
  // it. The empty handle below lets SatanActor_FindTarget search again.
  if (!actor.target.IsNone()) actor.lastTargetIndex = actor.target.slot;
  actor.target = {};
  return kSatanStepDone;
}

}  // namespace

// Gives the actor a new target and returns its slot, or -1 if it is on an odd team, already has a
// target or finds none. The search radius, stat5, is also the distance at which SatanActor_Attack
// lets a target go.
int SatanActor_FindTarget(CSatanBattle& battle, ActionActor& actor) {
  if ((actor.team & 1) != 0 || !actor.target.IsNone() || battle.engine == nullptr) return -1;
  int count = 0;
  ActionActor* const* candidates =
      satanactor::ActorsAround(*battle.engine, Position(actor), static_cast<float>(actor.stats.stat5), &count);
  const int32_t rule = UnitInt(*actor.unit, evillordunit::kTargetValue);
  // Rule 3 measures from the commander.
  const ActionActor* commander = satanactor::Commander(battle);
  const ActionActor* best = satanactor::PickTarget(
      candidates, count, UnitInt(*actor.unit, evillordunit::kTargetOrder),
      [&](const ActionActor& candidate) { return Counts(actor, candidate); },
      [&](const ActionActor& candidate) { return satanactor::TargetScore(actor, candidate, rule, commander); });
  if (best == nullptr) return -1;
  // A handle is stored rather than the pointer; SatanActor_Attack resolves it on each step and
  // ends the attack if it no longer leads to a living actor.
  actor.target = best->Handle();
  actor.lastTargetIndex = best->slotIndex;
  return best->slotIndex;
}

// Chases or shoots the target chosen by SatanActor_FindTarget. With stat5 at 200 and stat6 at 100,
// a shooter drops a target at distance 210, closes in at 150 and fires at 80. After a shot the
// target is released, so each further shot needs a new search.
int SatanActor_Attack(CSatanBattle& battle, ActionActor& actor) {
  if (actor.target.IsNone()) return kSatanStepDone;
  const ActionActor* target = battle.engine->Resolve(actor.target);
  if (target == nullptr || target->unit == nullptr || target->hp <= 0) return EndOfAttack(actor);
  const float distance = GetDistance(Position(actor), Position(*target));
  if (distance > actor.stats.stat5) return EndOfAttack(actor);
  // Checked after the target tests, so a target that dies or gets away is dropped even in the
  // middle of a chase move.
  if (actor.positionNode->IsMoving()) return kSatanStepGoingOn;

  const int32_t attackKind = UnitInt(*actor.unit, evillordunit::kAttackKind);
  if (distance > actor.stats.stat6 || attackKind == 0) {
    // Touch attackers chase; their damage is done by the hit rules.
    if (distance > 2.0f) {
      const Vec2 direction = satanactor::UnitVector(Position(actor), Position(*target));
      // Two frames at a pace of stat3 each: the chase goes in short bursts and aims anew after
      // each one, so it follows a moving target.
      actor.positionNode->MoveDir(direction, 2.0f * actor.stats.stat3, 2);
      actor.facingX = direction.x;
      actor.facingY = direction.y;
    }
    return kSatanStepGoingOn;
  }
  if (attackKind != 1) return kSatanStepGoingOn;
  // At distance 0 there is no direction to shoot in. No shot is fired then, but the attack ends
  // all the same.
  if (distance != 0.0f) Shoot(battle, actor, *target);
  return EndOfAttack(actor);
}

// Puts the successor where the defeated unit stood, on team 4, and counts it. The old unit is
// switched off in either case, even if no successor is found or spawned.
void SatanActor_Spawn(CSatanBattle& battle, ActionActor& actor) {
  const int32_t id = UnitInt(*actor.unit, evillordunit::kSuccessorUnitId);
  const UnitRecord* unit = battle.unitTable != nullptr ? battle.unitTable->FindUnit(id) : nullptr;
  ActionActor* successor =
      unit != nullptr ? battle.engine->Spawn(unit, actor.positionNode->x, actor.positionNode->y, 0.0f, 4) : nullptr;
  if (successor != nullptr) battle.CountPlaced(successor);
  actor.active = 0;
}

bool SatanActor_IsNearCommander(const CSatanBattle& battle, const ActionActor& actor, float radius) {
  const ActionActor* commander = satanactor::Commander(battle);
  if (commander == nullptr) return false;
  // Compares squares, which saves the root. The limit itself is not near: 30 across and 40 down
  // with radius 50 gives 2500 > 2500, which is false.
  return radius * radius > satanactor::DistanceSquared(Position(actor), Position(*commander));
}

// The three tests are independent bit checks, so one kind can raise more than one counter.
void SatanActor_CountKind(int32_t kind, int32_t& enemies, int32_t& bosses, int32_t& ministers) {
  if ((kind & satankind::kEnemy) != 0) ++enemies;
  if ((kind & satankind::kBossUnits) != 0) ++bosses;
  if ((kind & satankind::kMinister) != 0) ++ministers;
}

// Call it once for each unit placed, since each call adds to the battle's totals again. A null
// actor is ignored.
void CSatanBattle::CountPlaced(ActionActor* actor) {
  if (actor == nullptr || actor->unit == nullptr) return;
  SatanActor_CountKind(actor->unit->kind, enemiesPlaced, bossesPlaced, ministersPlaced);
  // Buildings and traps are released from their node's bounds here, so a spawned one that skips
  // this call keeps them.
  if ((actor->unit->kind & (satankind::kBuild | satankind::kTrap)) != 0) actor->positionNode->DisableBounds();
}
