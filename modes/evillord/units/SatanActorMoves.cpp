// The evil-lord units' movement: the wander modes with the fleeing minister's wall avoidance, the assault run, the fly-away of the defeated and the timed shots.
#include "modes/evillord/units/SatanActorCallbacks.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "compat/win32/Random.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/units/SatanActorSupport.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

using satanactor::Position;

namespace {

constexpr float kOrbitStep = 0.05235988f;  // 3 degrees
// Together with the 8-pixel step this limits the flight to at most 960 pixels; it ends earlier
// when the unit leaves the view.
constexpr int32_t kFlyAwayFrames = 120;
constexpr float kFlyAwaySpin = 0.17f;
constexpr float kFlyAwayStep = 8.0f;
constexpr int32_t kLobbedShotMode = 8;
constexpr int kAssaultEffect = 114;
constexpr int kAssaultSound = 24;
constexpr int32_t kAssaultBeat = 15;

// The wander mode for the actor's share of its HP; a recruit wanders at random.
int32_t WanderMode(const ActionActor& actor) {
  return actor.recruitable != 0 ? 1 : satanactor::WanderBand(actor);
}

void Face(ActionActor& actor, const Vec2& direction) {
  actor.facingX = direction.x;
  actor.facingY = direction.y;
}

// A box corner is blocked outside the map, or on a tile the unit cannot cross.
bool BoxBlocked(const CMapChip& map, const ActionActor& actor, const Vec2& step) {
  return satanactor::BoxBlocked(map, actor, step, true);
}

// A fleeing minister turns from walls: from its facing it tries the four
// directions in turn, clockwise when the step leads right, and takes the first
// free one (or the last one tried).
Vec2 AvoidWalls(const CSatanBattle& battle, const ActionActor& actor, const Vec2& step, float length) {
  // The map index wraps at kMaps, and a map that is not loaded leaves the step as it was.
  const CMapChip* map = battle.maps[battle.mapIndex % CSatanBattle::kMaps].get();
  if (map == nullptr || !BoxBlocked(*map, actor, step)) return step;
  const int start = GetDirection({actor.facingX, actor.facingY});
  if (start == kDirNone) return step;
  // Directions run 0 to 3 clockwise, so adding 3 modulo 4 is one turn back. From direction 0, a
  // step leading right tries 0, 1, 2, 3; any other step tries 0, 3, 2, 1.
  const int turn = step.x > 0.0f ? 1 : 3;
  Vec2 candidate = step;
  for (int k = 0, direction = start; k < 4; ++k, direction = (direction + turn) % 4) {
    const Vec2 unit = satanactor::CardinalVector(direction);
    // The candidate keeps the full length of the flight, so the box is tested where the whole move
    // would end, and a turned flight covers the same distance in the same frames as a straight
    // one.
    candidate = {unit.x * length, unit.y * length};
    if (!BoxBlocked(*map, actor, candidate)) break;
  }
  return candidate;
}

// Runs straight away from the commander, covering length pixels in the given frames. Only a
// minister has its step checked against walls; other kinds keep the direct line.
void Flee(const CSatanBattle& battle, ActionActor& actor, const ActionActor& commander, float length, int32_t frames) {
  const Vec2 away = satanactor::UnitVector(Position(commander), Position(actor));
  Vec2 step{away.x * length, away.y * length};
  if (actor.unit->kind == satankind::kMinister) step = AvoidWalls(battle, actor, step, length);
  actor.positionNode->MoveByVec(step, frames);
  // The facing comes from the step finally taken, so a minister that turned at a wall looks along
  // its new way. AvoidWalls starts from this facing next time, which keeps it going along the
  // wall.
  Vec2 facing;
  NormalizeVec2(nullptr, &facing, step);
  Face(actor, facing);
}

// Places the unit on a circle around the commander, one step further with each call. No angle is
// stored: it is read back from the displacement plus the spawn offset, then advanced. With a zero
// spawn offset, 120 calls make a full turn.
void Orbit(ActionActor& actor, const ActionActor& commander) {
  cMovableNode& offset = *actor.displacementNode;
  const float radius = UnitFloat(*actor.unit, evillordunit::kOrbitRadius);
  const float angle = std::atan2(offset.y + UnitFloat(*actor.unit, evillordunit::kSpawnOffsetY),
                                 offset.x + UnitFloat(*actor.unit, evillordunit::kSpawnOffsetX)) +
                      kOrbitStep;
  satanactor::JumpNode(offset, radius * std::cos(angle), radius * std::sin(angle));
  // The displacement must be updated first, because the position is the commander's place plus the
  // new offset. Both are jumps, so no gliding move is left over to pull the unit off the circle.
  satanactor::JumpNode(*actor.positionNode, commander.positionNode->x + offset.x, commander.positionNode->y + offset.y);
  // Puts the wait back to its full length, so SatanActor_Move does not run out of frames while the
  // unit keeps circling.
  actor.stepCounter = 0;
}

}  // namespace

// One wander step. A move is started once and planned to fill the rest of the wait; later calls
// only let it run until the wait is over. The modes that need the commander start nothing without
// one, but the wait still counts down.
int SatanActor_Move(CSatanBattle& battle, ActionActor& actor) {
  const int32_t left = UnitInt(*actor.unit, evillordunit::kWaitFrames) - actor.stepCounter;
  if (left <= 0) return kSatanStepDone;
  const int32_t mode = WanderMode(actor);
  // Mode 9 is let through because Orbit sets the position anew on each call instead of starting a
  // move that lasts.
  if (actor.positionNode->IsMoving() && mode != 9) return kSatanStepGoingOn;
  // Distance and duration both come from the frames left, so the pace stays at stat3 pixels a
  // frame whenever the move begins. With stat3 at 1.5 and 60 frames left, the unit covers 90
  // pixels.
  const float length = actor.stats.stat3 * static_cast<float>(left);
  const ActionActor* commander = satanactor::Commander(battle);
  switch (mode) {
    case 0:
      // An empty move over the remaining frames: the unit stands its wait out.
      actor.positionNode->MoveBy(0.0f, 0.0f, left);
      break;
    case 1: {
      const Vec2 direction = satanactor::RandomHeading();
      actor.positionNode->MoveDir(direction, length, left);
      Face(actor, direction);
      break;
    }
    case 2:
      if (commander != nullptr) {
        const Vec2 direction = satanactor::UnitVector(Position(actor), Position(*commander));
        actor.positionNode->MoveDir(direction, length, left);
        Face(actor, direction);
      }
      break;
    case 3:
      if (commander != nullptr) Flee(battle, actor, *commander, length, left);
      break;
    case 5:
      if (commander != nullptr) {
        // The reach: the offset stretches toward the commander, at most the orbit radius each way.
        cMovableNode& offset = *actor.displacementNode;
        const Vec2 tip{actor.positionNode->x + offset.x, actor.positionNode->y + offset.y};
        const Vec2 direction = satanactor::UnitVector(tip, Position(*commander));
        // Only the displacement moves here, and the check above looks at the position node, so a
        // resting body aims its reach at the commander anew on each call.
        offset.MoveDir(direction, length, left);
        Face(actor, direction);
        const float radius = UnitFloat(*actor.unit, evillordunit::kOrbitRadius);
        offset.SetBounds(-radius, -radius, radius, radius);
      }
      break;
    case 9:
      if (commander != nullptr) Orbit(actor, *commander);
      break;
    default:
      break;
  }
  return kSatanStepGoingOn;
}

// Puts a unit into the assault when the order is out. SatanActor_OwnStep calls it last, after it
// has refreshed the out-of-range bit tested here, so a unit that has just left the commander's
// range does not join. Guardians stay behind.
void SatanActor_AssaultOrder(CSatanBattle& battle, ActionActor& actor) {
  const ActionActor* commander = satanactor::Commander(battle);
  if ((actor.signalWord & kSatanOutOfRange) != 0 || actor.unit->kind == satankind::kGuardian ||
      battle.summon.assaultOrder != 1 || commander == nullptr) {
    return;
  }
  actor.aiState = satanai::kAssault;
  // Units take the commander's facing, not their own, so those that join in the same step charge
  // in parallel.
  Face(actor, {commander->facingX, commander->facingY});
  // Cuts off the wander move still under way; otherwise SatanActor_AssaultMove would wait for it
  // to finish before starting the charge.
  actor.positionNode->framesLeft = 0;
  satanactor::Hop(actor);
}

int SatanActor_AssaultMove(CSatanBattle& battle, ActionActor& actor) {
  const int32_t left = battle.summon.assaultValue0 - actor.stepCounter;
  if (left <= 0) return kSatanStepDone;
  const float x = actor.positionNode->x;
  const float y = actor.positionNode->y;
  // Counted on the frames left, so the beat is aligned to the end of the run. With assaultValue0
  // at 60, effect and sound come at counts 0, 15, 30 and 45, and none at 60, where the function
  // has already returned.
  if (left % kAssaultBeat == 0) {
    satanactor::SpawnEffect(kAssaultEffect, x, y, y + 1.0f);
    PlaySE(kAssaultSound);
  }
  if (!actor.positionNode->IsMoving()) {
    const float pace = actor.stats.stat3 * battle.summon.assaultValue1;
    // The step count serves as both length and duration, so the pace per frame does not depend on
    // it. The facing was fixed by the order, so successive moves continue one straight line.
    actor.positionNode->MoveDir({actor.facingX * pace, actor.facingY * pace}, static_cast<float>(actor.stepCounter),
                                actor.stepCounter);
  }
  return kSatanStepGoingOn;
}

// Carries a defeated unit backwards, against its facing, until it leaves the view or 120 steps
// have passed, and then frees it by clearing active.
int SatanActor_FlyAway(CSatanBattle& battle, ActionActor& actor) {
  // The flags are replaced, not added to: from here on neither other units nor walls can stop the
  // flight.
  actor.kindFlags = ActionActor::kNoActorCollision | ActionActor::kNoTileCollision;
  float cameraX = 0.0f;
  float cameraY = 0.0f;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->GetCameraOffset(cameraX, cameraY);
  const float screenX = actor.positionNode->x - cameraX;
  // Half the lift is taken off the screen height, so a raised unit is tested higher up than its
  // ground position.
  const float screenY = actor.positionNode->y - cameraY - actor.lift * 0.5f;
  const bool onScreen = screenX >= 0.0f && screenX <= battle.viewWidth && screenY >= 0.0f && screenY <= battle.viewHeight;
  if (actor.stepCounter < kFlyAwayFrames && onScreen) {
    // Spins backwards off the screen.
    if (actor.drawable != nullptr) {
      // The angle runs down with the count, from 120 * 0.17 = 20.4 radians at step 0, a little
      // over three turns, to 0.17 at step 119.
      actor.drawable->packet.rotation = static_cast<float>(kFlyAwayFrames - actor.stepCounter) * kFlyAwaySpin;
    }
    satanactor::JumpNode(*actor.positionNode, actor.positionNode->x - kFlyAwayStep * actor.facingX,
                         actor.positionNode->y - kFlyAwayStep * actor.facingY);
    return kSatanStepGoingOn;
  }
  actor.active = 0;
  return kSatanStepDone;
}

int SatanActor_Projectile(CSatanBattle& battle, ActionActor& actor) {
  const int32_t wait = UnitInt(*actor.unit, evillordunit::kWaitFrames);
  if (wait - actor.stepCounter <= 0) {
    // A timed shot ends itself by taking its whole remaining HP as damage.
    actor.pendingDamage = actor.hp;
    return kSatanStepDone;
  }
  // For a shot, the field that holds a walking unit's high wander mode selects the kind of flight.
  // Other values only wait for the timer here.
  if (UnitInt(*actor.unit, evillordunit::kWanderHigh) == kLobbedShotMode) {
    // A lobbed shot lands where its target stood when it was fired.
    if (actor.stepCounter == 0) {
      const ActionActor* target = battle.engine->Resolve(actor.target);
      if (target != nullptr && target->hp > 0) {
        actor.positionNode->MoveByVec({target->positionNode->x - actor.positionNode->x,
                                       target->positionNode->y - actor.positionNode->y},
                                      wait);
      }
    }
    // Half a sine wave as height. With a wait of 40 it is 0 at step 0, about 71 at step 10, 100 at
    // step 20 and about 71 again at step 30. The wait cannot be zero here, since the check above
    // has found it greater than the step count.
    actor.height = std::sin(static_cast<float>(actor.stepCounter) / static_cast<float>(wait) * std::numbers::pi_v<float>) *
                   100.0f;
  }
  return kSatanStepGoingOn;
}
