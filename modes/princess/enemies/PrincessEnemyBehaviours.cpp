// PrincessEnemyBehaviours: the eight built-in enemy kinds and the steps they are made of - arrows, contact, knock-back, notice, chase, scripts, hiding, burst fire, drops and the push on the princess.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "compat/win32/Random.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/geometry/PrincessGeometry.h"

namespace {

constexpr int kEnemyArrowHitSound = 21;
constexpr int kEnemyFireSound = 40;
constexpr int32_t kEnemyExplosionEffect = 37;
// Written back each time an immortal unit falls below 1 hit point, so it can go on taking damage
// without running out. It has to stay within the 16-bit range of hitPoints.
constexpr int16_t kEnemyImmortalHitPoints = 32000;
constexpr float kEnemyDropBox = 16.0f;
constexpr float kEnemyGoldDropHeight = 0.5f;
constexpr float kEnemyGoldDropSpeed = -5.5f;
constexpr int32_t kEnemyFirstShard = 500;

// Several timers are loaded from unsigned 16-bit fields. Cut without the clamp, a moveTime of
// 40000 would become -25536 and read as already run out; here it becomes 32767.
int16_t EnemyClamp16(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

// A picture coordinate cut to a whole number that stays in range.
int32_t EnemyTruncCoordinate(float value) {
  // The negated comparison also catches a value that is no number, which becomes 0. Both bounds
  // are needed because converting an out-of-range float to an integer is undefined.
  if (!(value > -1.0e9f)) return value != value ? 0 : -1000000000;
  return value >= 1.0e9f ? 1000000000 : static_cast<int32_t>(value);
}

// The unit vector of v; zero for a zero vector.
Vec2 EnemyUnitVector(const Vec2& v) { return princessfeature::UnitToward({}, v); }

// (x, y) turned by the angle whose cosine and sine are (c, s).
Vec2 EnemyTurn(const Vec2& v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

// ---- the built-in kinds ----

using Set = CPrincessEnemySet;
using Unit = PrincessEnemyUnit;

bool EnemyKnockedOrHidden(const Unit& unit) { return (unit.flags & Unit::kKnockedBack) != 0 || unit.hiddenTimer != 0; }

// Arrows, then (while the unit is neither pushed nor hidden) contact; what happened.
struct EnemyHits {
  // contactRan tells "touched nothing" from "contact was not tested", a difference the lurker's
  // change of kind depends on.
  bool arrow = false;
  bool contactRan = false;
  bool contact = false;
};
// Arrows go first because ReactToArrows may set the knocked-back flag or the hidden timer, and
// either one cancels contact in the same frame. A unit far off screen takes no hits and reports
// none.
EnemyHits EnemyTakeHits(Set& set, Unit& unit) {
  EnemyHits hits;
  if (Set::IsSpriteFarOffScreen(unit)) return hits;
  hits.arrow = set.ReactToArrows(unit);
  if (!EnemyKnockedOrHidden(unit)) {
    hits.contactRan = true;
    hits.contact = set.ReactToContact(unit, true, true);
  }
  return hits;
}

// DropOnDeath runs only once the hit points are gone, and it makes the drops itself, so a second
// call for the same death would drop twice. For an immortal unit it refills the hit points and
// answers false, and the behaviour carries on.
bool EnemyDefeated(Set& set, Unit& unit) { return unit.hitPoints < 1 && set.DropOnDeath(unit, true, true); }

// Notice, then the rest of a moving kind's frame: its movement, hiding and firing.
bool EnemyNoticeAndAct(Set& set, Unit& unit, bool scripted) {
  // The noticed flag stays set, so the range is tested here only until the first success. Before
  // that the hide and fire timers stand still too.
  if ((unit.flags & Unit::kNoticed) == 0 && !set.CheckNotice(unit)) return false;
  if (scripted) {
    set.StepScript(unit);
  } else {
    set.StepChase(unit);
  }
  // Hiding is stepped before firing because StepFire refuses a hidden unit: one that hides this
  // frame holds its shot, and one that reappears may shoot at once.
  Set::StepHideCycle(unit);
  set.StepFire(unit);
  return false;
}

// The chasing and scripted kinds, carried by the scroll or not.
bool EnemyMovingKind(Set& set, Unit& unit, bool carried, bool scripted) {
  if (carried) {
    // Release is tested before the scroll is added, so a unit that goes is not moved again. The
    // carry uses MoveBy and can therefore fell knights and push the princess by itself.
    if (set.StepRelease(unit)) return true;
    const Vec2 scroll = set.Links().PrincessScrollStep();
    set.MoveBy(unit, scroll.x, scroll.y);
  }
  EnemyTakeHits(set, unit);
  // Death is settled before knock-back, so a defeated unit makes its drops where it was hit.
  if (EnemyDefeated(set, unit)) return true;
  set.StepKnockBack(unit);
  return EnemyNoticeAndAct(set, unit, scripted);
}

bool EnemyKindStationary(Set& set, Unit& unit) {
  if (!Set::IsSpriteFarOffScreen(unit)) {
    set.ReactToArrows(unit);
    // TouchKnights is called directly, without ReactToContact, so contact gives this kind no push.
    // Explode sets the hit points to 0, and the defeat test below then ends the unit in the same
    // frame.
    if (!EnemyKnockedOrHidden(unit) && set.TouchKnights(unit) && unit.shotUnitId > 0) set.Explode(unit);
  }
  if (EnemyDefeated(set, unit)) return true;
  Set::StepHideCycle(unit);
  set.StepFire(unit);
  unit.sprite.facing = unit.moveDirection;
  return false;
}

bool EnemyKindChaser(Set& set, Unit& unit) { return EnemyMovingKind(set, unit, false, false); }

// Arrows pass through projectiles; touching anything ends them.
bool EnemyKindProjectile(Set& set, Unit& unit) {
  // Ending by touch returns before the defeat test, so such a projectile drops nothing.
  if (!Set::IsSpriteFarOffScreen(unit) && set.TouchKnights(unit)) return true;
  if (EnemyDefeated(set, unit)) {
    unit.knockBack = {};
    return true;
  }
  return set.StepStraight(unit);
}

// Contact takes (brittle factor) times the damage, and never pushes it.
bool EnemyKindBrittle(Set& set, Unit& unit) {
  if (!Set::IsSpriteFarOffScreen(unit)) {
    set.ReactToArrows(unit);
    if (!EnemyKnockedOrHidden(unit)) {
      const int32_t before = unit.hitPoints;
      set.ReactToContact(unit, true, true);
      const int32_t after = unit.hitPoints;
      if (after < before) {
        // ReactToContact has already taken the damage once, so (factor - 1) times more is added.
        // With factor 10, a fall from 30 to 28 gives extra 18 and leaves 10: 20 lost in all.
        const float extra = static_cast<float>(before - after) * (set.Tuning().brittleFactor - 1.0f);
        const float left = static_cast<float>(after) - std::trunc(extra);
        // A result that is no number leaves the hit points as contact left them; the clamp keeps
        // the conversion to 16 bits in range.
        if (left == left) unit.hitPoints = static_cast<int16_t>(std::clamp(left, -32768.0f, 32767.0f));
      }
      // A survivor still carries the knocked-back flag from ReactToContact. With the velocity at
      // zero, StepKnockBack below moves it by nothing and, at the default stop value, clears the
      // flag in the same frame.
      unit.knockBack = {};
    }
  }
  if (EnemyDefeated(set, unit)) {
    unit.knockBack = {};
    return true;
  }
  set.StepKnockBack(unit);
  return EnemyNoticeAndAct(set, unit, false);
}

bool EnemyKindCarriedChaser(Set& set, Unit& unit) { return EnemyMovingKind(set, unit, true, false); }

// Waits in place until hit or until the princess comes level with it.
bool EnemyKindLurker(Set& set, Unit& unit) {
  if (set.StepRelease(unit)) return true;
  const EnemyHits hits = EnemyTakeHits(set, unit);
  // The change is decided with the contact step: an arrow that pushes or
  // hides the lurker leaves it lurking.
  if (hits.contactRan && (hits.arrow || hits.contact)) unit.aiKind = 1;
  if (EnemyDefeated(set, unit)) return true;
  set.StepKnockBack(unit);
  if ((unit.flags & Unit::kNoticed) == 0 && !set.CheckNotice(unit)) return false;
  // If a hit has just made the unit kind 1, this step can still replace that with kind 4 in the
  // same frame.
  set.StepLurk(unit);
  Set::StepHideCycle(unit);
  set.StepFire(unit);
  unit.sprite.facing = unit.moveDirection;
  return false;
}

bool EnemyKindScripted(Set& set, Unit& unit) { return EnemyMovingKind(set, unit, false, true); }
bool EnemyKindCarriedScripted(Set& set, Unit& unit) { return EnemyMovingKind(set, unit, true, true); }

// The index is the unit's aiKind, so the order is fixed: the lurker's code writes 1 and 4, and
// DropOnDeath tests for 3.
constexpr PrincessEnemyBehaviour kEnemyBuiltInKinds[CPrincessEnemySet::kBehaviourKinds] = {
    &EnemyKindStationary,    &EnemyKindChaser, &EnemyKindProjectile, &EnemyKindBrittle,
    &EnemyKindCarriedChaser, &EnemyKindLurker, &EnemyKindScripted,   &EnemyKindCarriedScripted,
};

}  // namespace

void CPrincessEnemySet::UseBuiltInBehaviours() {
  for (int kind = 0; kind < kBehaviourKinds; ++kind) SetBehaviour(kind, kEnemyBuiltInKinds[kind]);
}

// ---- the steps ----

bool CPrincessEnemySet::PrincessWithinNotice(const PrincessEnemyUnit& unit) const {
  // Squares are compared to avoid a root. The comparison is strict, so a range of 0 notices
  // nothing. A true answer also guarantees that PrincessBody is not null, which StepChase relies
  // on.
  const PrincessSprite* body = links_->PrincessBody();
  return body != nullptr &&
         princessgeometry::DistSq(unit.Position(), {body->x, body->y}) < unit.noticeRange * unit.noticeRange;
}

bool CPrincessEnemySet::StepRelease(PrincessEnemyUnit& unit) {
  // The armed flag protects a unit still on its way in from outside the view: without it the
  // off-screen test is not reached.
  if ((unit.flags & PrincessEnemyUnit::kReleaseArmed) == 0) return false;
  if ((unit.flags2 & PrincessEnemyUnit::kReleaseOffScreen) == 0) unit.flags &= ~PrincessEnemyUnit::kReleaseArmed;
  return IsSpriteBoxOffScreen(unit);
}

bool CPrincessEnemySet::ReactToArrows(PrincessEnemyUnit& unit) {
  if (!links_->ArrowsHit(unit)) return false;
  links_->PlaySound(kEnemyArrowHitSound);
  // ArrowsHit has left the arrow's velocity in knockBack, and a defeated unit keeps half of it.
  // Returning here means neither the push nor the hiding of a survivor is applied.
  if (unit.hitPoints < 1) {
    if (!unit.defeatSound.empty()) links_->PlaySoundByName(unit.defeatSound);
    unit.knockBack = {unit.knockBack.x * 0.5f, unit.knockBack.y * 0.5f};
    links_->AddCharisma(static_cast<float>(unit.reward));
    links_->AddScore(unit.reward);
    return true;
  }
  const int32_t strength = unit.knockBackStrength;
  if (strength > 0) {
    // Only the arrow's direction is kept; the strength sets the speed. A strength of 250 gives 2.5
    // pixels per frame, while -40 clears the push and hides the unit for 40 frames.
    const Vec2 along = EnemyUnitVector(unit.knockBack);
    const float push = static_cast<float>(strength) * 0.01f;
    unit.knockBack = {along.x * push, along.y * push};
    unit.flags |= PrincessEnemyUnit::kKnockedBack;
  } else {
    unit.knockBack = {};
    if (strength < 0) unit.hiddenTimer = EnemyClamp16(-strength);
  }
  return true;
}

// The foe is a copy, so what the knights change in it reaches the unit only when TouchKnights
// writes it back. The owner pointer is there to lead from a foe to its unit.
PrincessKnightFoe CPrincessEnemySet::FoeOf(PrincessEnemyUnit& unit) const {
  PrincessKnightFoe foe;
  foe.position = unit.Position();
  foe.height = unit.sprite.height;
  foe.box = unit.sprite.box;
  foe.hitPoints = unit.hitPoints;
  foe.strikeCount = unit.allowanceLeft;
  foe.effectUnit = unit.remainsUnitId;
  foe.inactive = unit.hiddenTimer != 0 ? 1 : 0;
  foe.owner = &unit;
  return foe;
}

bool CPrincessEnemySet::TouchKnights(PrincessEnemyUnit& unit) {
  PrincessKnightFoe foe = FoeOf(unit);
  const bool touched = links_->TouchKnights(foe);
  unit.hitPoints = EnemyClamp16(foe.hitPoints);
  // The clamp matters below zero: a count of -1 cut to 16 bits would turn into an allowance of
  // 65535.
  unit.allowanceLeft = static_cast<uint16_t>(std::clamp<int32_t>(foe.strikeCount, 0, 65535));
  return touched;
}

bool CPrincessEnemySet::ReactToContact(PrincessEnemyUnit& unit, bool mayExplode, bool knockBack) {
  if (!TouchKnights(unit)) return false;
  if (knockBack) {
    const PrincessSprite* body = links_->PrincessBody();
    // Without a princess the direction is zero, and the scroll step alone remains as the push.
    const Vec2 away = body != nullptr ? EnemyUnitVector({unit.sprite.x - body->x, unit.sprite.y - body->y}) : Vec2{};
    float speed = links_->KnightBlowAwaySpeed();
    // A survivor gets the tuned speed and the flag that makes StepKnockBack move it. A defeated
    // unit gets the blow-away speed without the flag, so StepKnockBack leaves it alone.
    if (unit.hitPoints > 0) {
      speed = tuning_.knockBackSpeed;
      unit.flags |= PrincessEnemyUnit::kKnockedBack;
    }
    const Vec2 scroll = links_->PrincessScrollStep();
    unit.knockBack = {away.x * speed + scroll.x, away.y * speed + scroll.y};
  }
  // This comes after the push is chosen, so a unit that had hit points left and goes off here
  // keeps the push of a survivor.
  if (mayExplode && unit.shotUnitId >= 1) Explode(unit);
  return true;
}

void CPrincessEnemySet::Explode(PrincessEnemyUnit& unit) {
  if (unit.attackKind != 2) return;
  links_->EmitEffect(kEnemyExplosionEffect, unit.Position());
  // Drops and removal are left to the caller's defeat test, which must follow the contact step.
  unit.hitPoints = 0;
}

void CPrincessEnemySet::StepKnockBack(PrincessEnemyUnit& unit) {
  if ((unit.flags & PrincessEnemyUnit::kKnockedBack) == 0) return;
  // The unit moves first and slows afterwards. With the default tuning, a push of 12.5 along one
  // axis moves it 12.5, 10, 8 and so on, ending after 17 frames and about 61 pixels.
  MoveBy(unit, unit.knockBack.x, unit.knockBack.y);
  unit.knockBack = {unit.knockBack.x * tuning_.knockBackDecay, unit.knockBack.y * tuning_.knockBackDecay};
  // Written so that a velocity that is no number ends the push too.
  if (!(std::fabs(unit.knockBack.x) + std::fabs(unit.knockBack.y) >= tuning_.knockBackStop)) {
    unit.flags &= ~PrincessEnemyUnit::kKnockedBack;
  }
}

bool CPrincessEnemySet::CheckNotice(PrincessEnemyUnit& unit) {
  if (!PrincessWithinNotice(unit)) return false;
  unit.flags |= PrincessEnemyUnit::kNoticed;
  return true;
}

bool CPrincessEnemySet::StepChase(PrincessEnemyUnit& unit) {
  // A push or a princess out of range stops the move and stand timer as well as the movement, so
  // the cycle resumes where it was.
  if ((unit.flags & PrincessEnemyUnit::kKnockedBack) != 0 || !PrincessWithinNotice(unit)) return false;
  if ((unit.flags & PrincessEnemyUnit::kMoving) != 0) {
    const PrincessSprite* body = links_->PrincessBody();
    const Vec2 princess{body->x, body->y};
    if (princessgeometry::DistSq(unit.Position(), princess) < unit.innerRadius * unit.innerRadius) {
      // Close in, it circles her instead of running into her.
      const Vec2 toward = EnemyUnitVector({princess.x - unit.sprite.x, princess.y - unit.sprite.y});
      // This is the direction to her turned by a quarter: (1, 0) becomes (0, 1). It overwrites the
      // heading, so the unit keeps it after leaving the inner radius until something turns it.
      unit.moveDirection = {-toward.y, toward.x};
    }
    MoveBy(unit, unit.speed * unit.moveDirection.x, unit.speed * unit.moveDirection.y);
  }
  // The cycle runs after the move, so a new heading or a start takes effect on the next frame.
  StepMoveCycle(unit);
  return false;
}

void CPrincessEnemySet::StepMoveCycle(PrincessEnemyUnit& unit) {
  // The switch comes on the frame after the timer reaches 0, so with a stand time set, a moveTime
  // of 30 gives a chaser 31 moves.
  if (unit.moveStandTimer > 0) {
    --unit.moveStandTimer;
  } else if ((unit.flags & PrincessEnemyUnit::kMoving) == 0) {
    // With a period of 3, the third start reverses the heading and the count begins again.
    // Negating the sine makes the turn at each start go the other way round too.
    if (unit.reversalPeriod > 0 && ++unit.moveStarts >= unit.reversalPeriod) {
      unit.moveStarts = 0;
      unit.moveDirection = {-unit.moveDirection.x, -unit.moveDirection.y};
      unit.spinRotation.y = -unit.spinRotation.y;
    }
    unit.moveStandTimer = EnemyClamp16(unit.moveTime);
    if (unit.moveTime != 0) {
      unit.flags |= PrincessEnemyUnit::kMoving;
      TurnTowardPrincess(unit);
    }
  } else {
    unit.moveStandTimer = EnemyClamp16(unit.standTime);
    // Without a stand time the unit keeps moving and turns again at the end of each move. If
    // moveTime set a timer, it is not reloaded: it stays at 0, so the turn then happens every
    // frame and no further start counts toward a reversal.
    if (unit.standTime > 0) {
      unit.flags &= ~PrincessEnemyUnit::kMoving;
    } else {
      TurnTowardPrincess(unit);
    }
  }
  if ((unit.flags & PrincessEnemyUnit::kMoving) != 0) unit.sprite.facing = unit.moveDirection;
}

void CPrincessEnemySet::TurnTowardPrincess(PrincessEnemyUnit& unit) {
  const PrincessSprite* body = links_->PrincessBody();
  const float rate = unit.homingRate;
  if (rate != 0.0f && body != nullptr) {
    constexpr float pi = std::numbers::pi_v<float>;
    const Vec2 toward = EnemyUnitVector({body->x - unit.sprite.x, body->y - unit.sprite.y});
    const Vec2& dir = unit.moveDirection;
    // The cross and dot products give the signed angle from the heading to the princess. A rate of
    // 0.5 with her 60 degrees off turns the unit by 30.
    float error = std::atan2(dir.x * toward.y - dir.y * toward.x, dir.x * toward.x + dir.y * toward.y);
    if (error >= pi) error -= 2.0f * pi;
    float turn = error * rate;
    // A negative rate steers toward the opposite direction by the shorter way: at -0.5 with her at
    // 60 degrees, the turn is 0.5 * (60 - 180) = -60.
    if (rate < 0.0f) turn = -rate * (error >= 0.0f ? error - pi : error + pi);
    unit.moveDirection = EnemyTurn(dir, std::cos(turn), std::sin(turn));
  }
  // The fixed turn is added even without homing or a princess; its default (1, 0) changes nothing.
  unit.moveDirection = EnemyTurn(unit.moveDirection, unit.spinRotation.x, unit.spinRotation.y);
}

void CPrincessEnemySet::StepScript(PrincessEnemyUnit& unit) {
  if ((unit.flags & PrincessEnemyUnit::kKnockedBack) != 0 || unit.script == nullptr || !PrincessWithinNotice(unit)) {
    return;
  }
  // The script steers the unit's own values.
  PrincessAmlState& state = unit.scriptState;
  // The script object is shared, so what belongs to one unit travels in its state. The values are
  // copied back even when no move results, which keeps a pure change of heading or speed.
  state.heading = unit.moveDirection;
  state.turnStep = unit.spinRotation;
  state.speed = unit.speed;
  state.homingLimit = unit.homingRate;
  Vec2 delta{};
  const bool moved = unit.script->Step(state, delta);
  unit.moveDirection = state.heading;
  unit.spinRotation = state.turnStep;
  unit.speed = state.speed;
  unit.homingRate = state.homingLimit;
  if (!moved) return;
  MoveBy(unit, delta.x, delta.y);
  unit.sprite.facing = unit.moveDirection;
}

void CPrincessEnemySet::StepLurk(PrincessEnemyUnit& unit) {
  const PrincessMapView* map = GetPrincessMapView();
  const PrincessSprite* body = links_->PrincessBody();
  if (map == nullptr || body == nullptr) return;
  const float d = tuning_.lurkDistance;
  const int direction = map->ScrollDirection();
  // Flipping the lowest bit swaps the directions within the pairs 0/1 and 2/3, so the outward trip
  // tests the side opposite to the return trip.
  const int axis = map->OnReturnTrip() ? direction : direction ^ 1;
  bool start = false;
  switch (axis) {
    // With a distance of 100, a unit at x 300 sets off once the princess is at 200 or less. The
    // other cases mirror this or use y.
    case 0: start = unit.sprite.x - d >= body->x; break;
    case 1: start = unit.sprite.x + d <= body->x; break;
    case 2: start = unit.sprite.y - d >= body->y; break;
    case 3: start = unit.sprite.y + d <= body->y; break;
    default: break;
  }
  if (!start) return;
  unit.aiKind = 4;
  unit.moveStandTimer = tuning_.dashTime;
}

bool CPrincessEnemySet::StepStraight(PrincessEnemyUnit& unit) {
  if ((unit.flags & PrincessEnemyUnit::kMoving) != 0) {
    // The position is changed directly, not through MoveBy, so flight itself fells no knights and
    // pushes nobody; EnemyKindProjectile tests contact beforehand.
    unit.sprite.x += unit.speed * unit.moveDirection.x;
    unit.sprite.y += unit.speed * unit.moveDirection.y;
    if (IsSpriteFarOffScreen(unit)) return true;
  }
  // Here the visible timer is a lifetime: 60 ends the projectile on the 60th call, while 0 or -1
  // sets no limit.
  if (unit.visibleTimer > 0 && --unit.visibleTimer == 0) return true;
  StepMoveCycle(unit);
  return false;
}

void CPrincessEnemySet::StepHideCycle(PrincessEnemyUnit& unit) {
  if (unit.hiddenTimer > 0) {
    // Hiding caused by an arrow ends here too, and rearming then restarts the visible time or,
    // without a hide length, switches the cycle off with -1.
    if (--unit.hiddenTimer == 0) RearmVisibleTimer(unit);
  } else if (unit.visibleTimer > 0 && --unit.visibleTimer == 0) {
    unit.hiddenTimer = EnemyClamp16(unit.hideLength);
  }
}

void CPrincessEnemySet::StepFire(PrincessEnemyUnit& unit) {
  if (unit.attackKind != 1 || unit.shotUnitId < 1 || unit.burstSize < 1 || unit.hiddenTimer != 0) return;
  // Range is tested only between bursts, so a burst that has begun is finished even if the
  // princess leaves.
  if (unit.shotsFired == 0 && !PrincessWithinNotice(unit)) return;
  // A timer at 0 or below never fires: only one above 0 counts down to a shot.
  if (unit.shotTimer <= 0 || --unit.shotTimer > 0) return;
  if (unit.shotsFired == 0) {
    links_->PlaySound(kEnemyFireSound);
    const PrincessSprite* body = links_->PrincessBody();
    // The aim is taken at the first shot and shared by the whole burst; later shots do not follow
    // her.
    if (body != nullptr) unit.aim = EnemyUnitVector({body->x - unit.sprite.x, body->y - unit.sprite.y});
  }
  ++unit.shotsFired;
  // A burst of 3 with an interval of 5 fires at frames 0, 5 and 10, and the reload counts from the
  // last shot.
  if (unit.shotsFired < unit.burstSize) {
    unit.shotTimer = EnemyClamp16(unit.burstInterval);
  } else {
    unit.shotsFired = 0;
    // Without a maximum to draw below, the reload is the minimum.
    const bool drawn = unit.reloadMinimum != unit.reloadMaximum && unit.reloadMaximum >= 1;
    unit.shotTimer = EnemyClamp16(drawn ? compat::rand() % unit.reloadMaximum : unit.reloadMinimum);
  }
  PrincessEnemyUnit* shot = SpawnById(unit.shotUnitId);
  // The timer and shot count have already advanced, so a shot that finds no free unit is lost, not
  // retried on the next frame.
  if (shot == nullptr) return;
  shot->sprite.x = unit.sprite.x;
  shot->sprite.y = unit.sprite.y;
  shot->moveDirection = unit.aim;
  shot->flags2 |= PrincessEnemyUnit::kAlwaysActive;
}

bool CPrincessEnemySet::DropOnDeath(PrincessEnemyUnit& unit, bool dropGold, bool dropExtra) {
  if ((unit.flags & PrincessEnemyUnit::kImmortal) != 0) {
    unit.hitPoints = kEnemyImmortalHitPoints;
    return false;
  }
  Vec2 drop = unit.Position();
  // Gold and the extra drop use this adjusted point, while the shards below appear at the unit's
  // own position.
  princessgeometry::ClampBoxToView({}, &drop, GetPrincessMapView(), {kEnemyDropBox, kEnemyDropBox}, 0.0f);
  if (dropGold && unit.gold > 0) links_->DropGold(unit.gold, drop, kEnemyGoldDropHeight, kEnemyGoldDropSpeed);
  if (dropExtra && unit.extraDropId > 0) links_->SpawnMapUnit(unit.extraDropId, drop);
  if (unit.aiKind != 3) return true;
  // The brittle kind shatters: the shard effect follows the picture's cell,
  // and the cell beside it shows the broken picture. A picture without width
  // or height has no cell to count.
  const TexRect& src = unit.sprite.src;
  const int32_t x = EnemyTruncCoordinate(src.x);
  const int32_t y = EnemyTruncCoordinate(src.y);
  const int32_t w = EnemyTruncCoordinate(src.width);
  const int32_t h = EnemyTruncCoordinate(src.height);
  // Width and height are divisors below, so this test must stay ahead of them.
  if (w < 1 || h < 1) return true;
  // Each picture takes two cells across, whole and broken. A 32 by 32 cell at (128, 64) gives 128
  // / 64 + 4 * 2 + 500 = 510.
  const int32_t shard = x / (2 * std::min(w, 500000000)) + 4 * (y / h) + kEnemyFirstShard;
  links_->SpawnEffect(shard, unit.Position());
  links_->SpawnSheetEffect({src.x + src.width, src.y, src.width, src.height}, unit.sprite.textureId, unit.Position(),
                           unit.sprite.offset);
  return true;
}

void CPrincessEnemySet::MoveBy(PrincessEnemyUnit& unit, float dx, float dy) {
  const PrincessSprite* body = links_->PrincessBody();
  // Overlap is tested before the move, so a unit that only now reaches her has no effect until its
  // next move, and one that moves off her still does.
  const bool onHer = body != nullptr && princessgeometry::BoxesOverlap(unit.sprite, *body);
  unit.sprite.x += dx;
  unit.sprite.y += dy;
  if (!onHer || unit.allowanceLeft == 0) return;
  links_->DefeatNearestKnights(unit.Position(), unit.allowanceLeft, unit.remainsUnitId);
  PushPrincessAway(unit);
}

void CPrincessEnemySet::PushPrincessAway(const PrincessEnemyUnit& unit) {
  const PrincessSprite* body = links_->PrincessBody();
  Vec2 direction;
  float speed = 0.0f;
  if (body == nullptr || !links_->PrincessMotion(&direction, &speed)) return;
  const float w = unit.sprite.box.right - unit.sprite.box.left;
  const float h = unit.sprite.box.bottom - unit.sprite.box.top;
  const float diagonal = std::sqrt(w * w + h * h);
  // The push is scaled by the box's height over its diagonal. A 30 by 40 box at strength 33.3
  // gives 33.3 * 40 / 50 = 26.64; a box without size gives 0.
  const float k = diagonal > 0.0f ? links_->PrincessPushStrength() * h / diagonal : 0.0f;
  Vec2 v{direction.x * speed, direction.y * speed};
  // The same amount is applied on each axis, away from the unit. Equal coordinates give no push on
  // that axis.
  if (unit.sprite.x > body->x) v.x -= k;
  if (unit.sprite.x < body->x) v.x += k;
  if (unit.sprite.y > body->y) v.y -= k;
  if (unit.sprite.y < body->y) v.y += k;
  links_->SetPrincessMotion(EnemyUnitVector(v), std::sqrt(v.x * v.x + v.y * v.y));
}

bool CPrincessEnemySet::PushPrincessAway(const PrincessKnightFoe& foe) {
  const PrincessEnemyUnit* unit = UnitOfFoe(foe);
  if (unit == nullptr) return false;
  PushPrincessAway(*unit);
  return true;
}
