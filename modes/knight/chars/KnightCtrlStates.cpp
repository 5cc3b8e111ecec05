// The knight's state machine: free play, the aim, calling the sage, tackling and holding, knock-out and revival, exhaustion and the roll, and his hit rule.
#include <algorithm>
#include <cmath>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/KnightCtrlParts.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"

using namespace knightctrl;

namespace {

// Runs the knight's states one frame at a time and decides what a hit does to him. In RunStates an
// entry state does its setup once and falls through to numbered states that wait for a landing, a
// move or an event. The field returnState holds the next state asked for, with 0 for none; keys,
// animation events, hits and the helpers here write it. Helpers also share the busy bit, input
// lock, collision flags and hit mask, and whatever one changes at the start must be put back on
// each way out.
constexpr int kCtrlStateHopSound = 45;
constexpr int kCtrlStateHoldSound = 46;
constexpr int kCtrlStateFallSound = 47;
constexpr int kCtrlStateRollSound = 48;
constexpr int kCtrlStateHardBlowSound = 26;
constexpr int kCtrlStateHurtSound = 25;
constexpr int kCtrlStateRiseSound = 43;
constexpr int kCtrlStateKnockOutEffect = 137;
constexpr int kCtrlStateReviveEffect = 135;
constexpr int kCtrlStateRiseEffect = 131;
constexpr int kCtrlStateRollEffect = 140;
constexpr int32_t kCtrlStateTackledKinds = knightkind::kBeast | knightkind::kDeath;
constexpr int32_t kCtrlStateGrabbableKinds = kCtrlStateTackledKinds | knightkind::kBullwoods;
constexpr int32_t kCtrlStateBlowKinds = 0xD4;  // BEAST, DEATH, GREARD, GREARD_EX
constexpr int32_t kCtrlStateNoActors = ActionActor::kNoActorCollision;
constexpr int32_t kCtrlStateNoCollisions = ActionActor::kNoActorCollision | ActionActor::kNoTileCollision;
constexpr int kCtrlStateSageSwing = 4;  // her motion mode while she swings her staff over him

void CtrlStateHop(ActionActor* actor, float gravity, float speed) {
  // States 8 and 11 watch this flag and go on once it is 0 again, which is how they know that he
  // has landed.
  actor->jumping = 1;
  actor->gravity = gravity;
  actor->verticalSpeed = speed;
}

void CtrlStateHitMaskBack(KnightCtrl* knight) {
  // The tackle clears bits of the mask; copying the unit's own mask brings them back. Without a
  // unit the mask stays as it is.
  if (knight->actor->unit != nullptr) knight->actor->hitMask = knight->actor->unit->hitMask;
}

Vec2 CtrlStatePosition(const ActionActor* actor) { return {actor->positionNode->x, actor->positionNode->y}; }

// Calling the sage, 7 to 9.
void CtrlStateCall(KnightCtrl* knight) {
  CtrlStateHop(knight->actor, 0.8f, 10.0f);
  knight->actionBits |= KnightCtrl::kBusy;
  PlaySE(kCtrlStateHopSound);
}

// The tackle, 10 to 12.
void Knight_Tackle(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  knight->returnState = 0;
  // With these bits gone, Knight_OnHit ignores blows from the kinds in kCtrlStateBlowKinds for the
  // length of the tackle and the hold.
  actor->hitMask &= ~kCtrlStateTackledKinds;
  CtrlStateHop(actor, 0.1f, 0.7f);
  const Vec2 input = Knight_ReadDirection();
  if (input.x != 0.0f || input.y != 0.0f) {
    Vec2 direction;
    NormalizeVec2XY(&direction, nullptr, input.x, input.y);
    // This move has no end of its own; Knight_TackleEnd stops it after the landing. Without a
    // direction he hops on the spot.
    Node(knight).MoveForever({direction.x * 4.0f, direction.y * 4.0f});
  }
  knight->actionBits |= KnightCtrl::kBusy;
  Knight_SetMotion(knight, "tackle");
  PlaySE(kCtrlStateHopSound);
}

void Knight_TackleEnd(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  Node(knight).Stop();
  ActionActor* candidate = knight->tackleCandidate;
  // The candidate was noted earlier and may have gone since, so it is tested again. An enemy on a
  // tile that he cannot enter counts as a miss.
  if (candidate != nullptr && candidate->active != 0 && candidate->unit != nullptr &&
      (candidate->unit->kind & kCtrlStateGrabbableKinds) != 0 &&
      TileEnterable(knight, candidate->positionNode->x, candidate->positionNode->y)) {
    knight->grabbed = candidate;
    actor->kindFlags |= kCtrlStateNoActors;
    // On a catch the busy bit and the reduced hit mask stay in force; state 15 puts them back when
    // the hold ends.
    knight->returnState = KnightCtrl::kHoldStart;
    return;
  }
  // On a miss no hold follows, so the tackle's changes are undone right here.
  knight->actionBits &= ~KnightCtrl::kBusy;
  actor->kindFlags &= ~kCtrlStateNoActors;
  CtrlStateHitMaskBack(knight);
  knight->returnState = KnightCtrl::kFree;
  knight->motionKind = KnightCtrl::kMotionOther;
}

// Holding the grabbed enemy, 14: follow it, spend stamina, or hop back off it.
void Knight_Grab(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  ActionActor* enemy = knight->grabbed;
  if (enemy == nullptr || enemy->active == 0 || enemy->positionNode == nullptr) {
    // RunStates still passes through state 15 after this, so the cleanup is done for a vanished
    // enemy too.
    knight->returnState = KnightCtrl::kFree;  // it is gone: nothing to hold
    return;
  }
  cMovableNode& node = Node(knight);
  const float cell = enemy->unit != nullptr ? static_cast<float>(enemy->unit->cellSize) : 0.0f;
  if (!node.IsMoving()) {
    // He aims for half a cell behind the enemy, by his own facing: with a cell of 32, facing right
    // and the enemy at x 100, he goes to 84.
    node.MoveTo(enemy->positionNode->x - actor->facingX * cell / 2.0f,
                enemy->positionNode->y - actor->facingY * cell / 2.0f, 8);
    const Vec2 enemyFacing{enemy->facingX, enemy->facingY};
    if (GetDirection(enemyFacing) != GetDirection({actor->facingX, actor->facingY})) {
      actor->facingX = enemy->facingX;
      actor->facingY = enemy->facingY;
      Knight_SetMotion(knight, "tackle");
    }
  }
  if (TileEnterable(knight, enemy->positionNode->x, enemy->positionNode->y) && !KeyPressed(logical_key::kItem)) {
    if (knight->stamina > 0.0f) {
      // Each frame of the hold costs 1 stamina, added to what other actions have spent.
      knight->staminaSpent += 1.0f;
    } else {
      knight->returnState = KnightCtrl::kFree;  // out of breath: he lets go
    }
    return;
  }
  CtrlStateHop(actor, 0.9f, 5.0f);
  // Pressing the item key, or an enemy on a blocked tile, sends him back one whole cell: 32 to the
  // left if he faces right with a cell of 32. State 15 waits for this move before it restores his
  // collisions.
  node.MoveBy(-actor->facingX * cell, -actor->facingY * cell, 8);
  knight->returnState = KnightCtrl::kFree;
}

// Knock-out, 19: his body stays behind and his spirit looks for the sage.
void Knight_KnockedOut(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  knight->returnState = 0;
  // This replaces the old flags. Tile collision goes off as well as actor collision, and both stay
  // off until Knight_Rise.
  actor->kindFlags = kCtrlStateNoCollisions;
  knight->inputLock |= KnightCtrl::kInputLocked;
  // Counted before the revival because Knight_Rise divides his new hp by this number.
  ++knight->knockOuts;
  Knight_Drop(knight);
  knight->actionBits &= ~KnightCtrl::kBusy;
  // This place is where Knight_DrawAfterimage shows the body and where Knight_Revive sends the
  // spirit back to.
  knight->afterimagePos[0] = actor->positionNode->x;
  knight->afterimagePos[1] = actor->positionNode->y;
  knight->afterimageFacing[0] = actor->facingX;
  knight->afterimageFacing[1] = actor->facingY;
  Effect(knight, 4, kCtrlStateKnockOutEffect, 0.0f);
  SetBattleWait(knight, kBattleWaitFrames);
  actor->pendingDamage = 0;
}

bool CtrlStateBoxesMeet(const ActionActor* a, const ActionActor* b) {
  // Only the second actor's position node is tested; the caller must pass a first actor that has
  // one.
  if (a->unit == nullptr || b->unit == nullptr || b->positionNode == nullptr) return false;
  const UnitBox& p = a->unit->box;
  const UnitBox& q = b->unit->box;
  const Vec2 pa = CtrlStatePosition(a);
  const Vec2 pb = CtrlStatePosition(b);
  // Box edges are offsets from the position: a left of -8 and a right of 8 at x 100 cover 92 to
  // 108.
  return RectsIntersect(pa.x + p.left, pa.y + p.top, pa.x + p.right, pa.y + p.bottom, pb.x + q.left, pb.y + q.top,
                        pb.x + q.right, pb.y + q.bottom);
}

// Revival, 20: true once his spirit has reached the sage.
bool Knight_Revive(KnightCtrl* knight) {
  // The spirit walks by the normal motion code, where the input lock leaves only the direction
  // working.
  Knight_ChooseMotion(knight);
  PriestCtrl* sage = knight->sage;
  if (sage == nullptr || sage->actor == nullptr || !CtrlStateBoxesMeet(knight->actor, sage->actor)) return false;
  knight->actionBits |= KnightCtrl::kBusy;
  // The way back takes a move of its own, and Knight_Rise does nothing until it is over.
  Node(knight).MoveTo(knight->afterimagePos[0], knight->afterimagePos[1], 60);
  const Vec2 me = CtrlStatePosition(knight->actor);
  const Vec2 her = CtrlStatePosition(sage->actor);
  Vec2 toHim;
  NormalizeVec2XY(&toHim, nullptr, me.x - her.x, me.y - her.y);
  // If both stand on the same point there is no direction, and she keeps her facing.
  if (toHim.x != 0.0f || toHim.y != 0.0f) {
    sage->actor->facingX = toHim.x;
    sage->actor->facingY = toHim.y;
  }
  Priest_SetMotion(sage, "swing");
  sage->motionMode = kCtrlStateSageSwing;
  PlaySE(kCtrlStateHurtSound);
  Effect(knight, 4, kCtrlStateReviveEffect, 0.0f);
  SetBattleWait(knight, kBattleWaitFrames);
  return true;
}

// Getting up, 21: true once he stands back at his body.
bool Knight_Rise(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  if (Node(knight).IsMoving()) return false;
  // Damage gathered while he was a spirit is dropped, so it cannot eat into the hp given below.
  actor->pendingDamage = 0;
  knight->actionBits &= ~KnightCtrl::kBusy;
  knight->inputLock &= ~KnightCtrl::kInputLocked;
  actor->kindFlags = 0;
  PlaySE(kCtrlStateRiseSound);
  Knight_SetMotion(knight, "rise");
  Effect(knight, 4, kCtrlStateRiseEffect, 0.0f);
  SetBattleWait(knight, kBattleWaitFrames);
  // Each knock-out leaves him less: with maxHp 100 he gets 50, then 25, then 16. The inner limit
  // prevents a division by 0 and the outer one leaves him at least 1 hp.
  actor->hp = std::max(1, knight->maxHp / (2 * std::max(1, knight->knockOuts)));
  return true;
}

// Exhaustion, 22 and 23.
void Knight_Fall(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  knight->returnState = 0;
  actor->kindFlags = 0;
  Knight_Drop(knight);
  Knight_SetMotion(knight, "fall");
  cMovableNode& node = Node(knight);
  // He slides on at his last speed: a step of 2 in the last frame becomes 20 over a move of 10.
  node.MoveBy((node.x - node.prevX) * 10.0f, (node.y - node.prevY) * 10.0f, 10);
  knight->grabbed = nullptr;
  knight->getUpCounter = 0;
  PlaySE(kCtrlStateFallSound);
}

// A push of the stick or a key, fresh this frame, gets him up early.
bool CtrlStateFreshInput() {
  const CWin32Input& input = CWin32Input::Instance();
  const auto out = [](float x, float y) { return std::fabs(x) >= kStickDeadZone || std::fabs(y) >= kStickDeadZone; };
  // A stick that is out decides alone, and counts only on the frame it leaves the dead zone; one
  // held out since before the fall does not get him up.
  if (out(input.GetLeftX(), input.GetLeftY())) return !out(input.GetPrevLeftX(), input.GetPrevLeftY());
  bool pressed = false;
  for (int key = 0; key < 8; ++key) pressed = pressed || input.GetKeyState(key) == kKeyPressed;
  if (!pressed) return false;
  for (int key = logical_key::kUp; key <= logical_key::kRight; ++key) {
    // A direction key that is already held cancels a fresh press of another key.
    if (input.GetKeyState(key) == kKeyHeld) return false;
  }
  return true;
}

bool CtrlStateGetUp(KnightCtrl* knight) {
  if (Node(knight).IsMoving()) return false;
  ++knight->getUpCounter;
  // Counting starts only after the slide has ended. He gets up on fresh input, or by himself once
  // the counter passes kGetUpFrames.
  if (knight->getUpCounter <= kGetUpFrames && !CtrlStateFreshInput()) return false;
  Knight_SetMotion(knight, "rise");
  knight->returnState = KnightCtrl::kFree;
  return true;
}

// The roll, 25 to 27.
void Knight_Roll(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  knight->returnState = 0;
  actor->facingX = knight->rollDir[0];
  actor->facingY = knight->rollDir[1];
  Node(knight).MoveDir({knight->rollDir[0], knight->rollDir[1]}, 200.0f, 30);
  knight->actionBits |= KnightCtrl::kBusy;
  Knight_Drop(knight);
  Knight_SetMotion(knight, "roll");
  // Only actor collision is switched off, so tiles still count during the roll.
  actor->kindFlags = kCtrlStateNoActors;
}

void CtrlStateRollTrail(KnightCtrl* knight) {
  if (knight->rollFromBullwood == 0) return;
  const cMovableNode& node = Node(knight);
  const UnitRecord* trail = UnitById(knight, kBullwoodTrailUnit);
  // Two trail actors appear ahead of him on each frame of state 26, at distances 4 and 8. A failed
  // spawn is simply skipped.
  for (float ahead : {4.0f, 8.0f}) {
    Spawn(knight, trail, node.x + knight->actor->facingX * ahead, node.y + knight->actor->facingY * ahead);
  }
}

void CtrlStateRollEnd(KnightCtrl* knight) {
  knight->actionBits &= ~KnightCtrl::kBusy;
  knight->returnState = KnightCtrl::kFree;
  knight->actor->kindFlags = 0;
  // The blow's damage lands when the roll ends, not when it hits. The sum is made in 64 bits and
  // clamped, so it cannot overflow.
  knight->actor->pendingDamage = ClampToInt32(int64_t{knight->actor->pendingDamage} + knight->rollDamage);
}

// The other's attack less his defence, in a range where unit table values cannot overflow it.
int64_t CtrlStateBlow(const KnightCtrl* knight, const ActionActor* other) {
  return int64_t{other->stats.stat1} - knight->actor->stats.stat2;
}

// A blow that sends him rolling away from the other.
void CtrlStateStartRoll(KnightCtrl* knight, const ActionActor* other) {
  const Vec2 me = CtrlStatePosition(knight->actor);
  const Vec2 it = CtrlStatePosition(other);
  Vec2 away;
  NormalizeVec2XY(&away, nullptr, me.x - it.x, me.y - it.y);
  knight->rollDir[0] = away.x;
  knight->rollDir[1] = away.y;
  knight->returnState = KnightCtrl::kRoll;
  // A blow weaker than his defence rolls him but never heals him.
  knight->rollDamage = ClampToInt32(std::max<int64_t>(0, CtrlStateBlow(knight, other)));
}

}  // namespace

void knightctrl::RunStates(KnightCtrl* knight) {
  ActionActor* actor = knight->actor;
  switch (knight->state) {
    case KnightCtrl::kStart: knight->state = KnightCtrl::kFree; break;
    case KnightCtrl::kFree:
      // An old request must be cleared here, or kChoose would act on it at once.
      knight->returnState = 0;
      knight->state = KnightCtrl::kChoose;
      [[fallthrough]];
    case KnightCtrl::kChoose:
      Knight_ChooseMotion(knight);
      if (knight->state != KnightCtrl::kChoose) break;  // the aim starts next frame
      // Dying waits its turn: a request that is already there, such as a roll, goes first, and the
      // test is made again once he is back in kChoose.
      if (knight->returnState == 0 && actor->hp <= 0) knight->returnState = KnightCtrl::kDown;
      if (knight->returnState == 0) break;
      knight->state = 3;
      [[fallthrough]];
    case 3: knight->state = knight->returnState; break;
    case KnightCtrl::kAimStart:
      Knight_SetMotion(knight, "carryidle");
      knight->state = 5;
      [[fallthrough]];
    case 5: {
      // The aim lasts as long as the key is down. A direction only turns him, and the motion is
      // set again when the side changes.
      if (KeyDown(logical_key::kCancel)) {
        const Vec2 input = Knight_ReadDirection();
        if (input.x != 0.0f || input.y != 0.0f) {
          Vec2 direction;
          NormalizeVec2XY(&direction, nullptr, input.x, input.y);
          const bool turned = GetDirection(direction) != GetDirection({actor->facingX, actor->facingY});
          actor->facingX = direction.x;
          actor->facingY = direction.y;
          if (turned) Knight_SetMotion(knight, "carryidle");
        }
        break;
      }
      Knight_SetMotion(knight, "throw_duo");
      knight->state = 6;
      [[fallthrough]];
    }
    // With no request this gives state 0, which leads back to kFree on the next frame.
    case 6: knight->state = knight->returnState; break;
    case KnightCtrl::kCall:
      CtrlStateCall(knight);
      knight->state = 8;
      [[fallthrough]];
    case 8:
      // The sage is asked to come only when his hop has landed.
      if (actor->jumping != 0) break;
      RequestSage(knight, PriestCtrl::kRefuseCome, PriestCtrl::kCome);
      knight->state = 9;
      [[fallthrough]];
    case 9:
      knight->actionBits &= ~KnightCtrl::kBusy;
      knight->returnState = KnightCtrl::kFree;
      knight->state = KnightCtrl::kFree;
      break;
    case KnightCtrl::kTackle:
      Knight_Tackle(knight);
      knight->state = 11;
      [[fallthrough]];
    case 11:
      if (actor->jumping != 0) break;
      knight->state = 12;
      [[fallthrough]];
    case 12:
      Knight_TackleEnd(knight);
      knight->state = knight->returnState;
      break;
    case KnightCtrl::kHoldStart:
      PlaySE(kCtrlStateHoldSound);
      knight->returnState = 0;
      if (knight->grabbed != nullptr) knight->grabbed->aiState = 15;
      knight->state = 14;
      [[fallthrough]];
    case 14:
      // A request made elsewhere, such as the roll from a Bullwoods hit, ends the hold without
      // another step of Knight_Grab.
      if (knight->returnState == 0) Knight_Grab(knight);
      if (knight->returnState == 0) break;
      knight->state = 15;
      [[fallthrough]];
    case 15:
      // The ways out of the hold meet here. His collisions and hit mask come back only after the
      // last move has ended, so that he does not collide with the enemy on the way.
      if (Node(knight).IsMoving()) break;
      knight->actionBits &= ~KnightCtrl::kBusy;
      actor->kindFlags = 0;
      knight->grabbed = nullptr;
      knight->motionKind = KnightCtrl::kMotionOther;
      CtrlStateHitMaskBack(knight);
      knight->state = knight->returnState;
      break;
    case KnightCtrl::kDown:
      Knight_SetMotion(knight, "dead");
      knight->returnState = 0;
      knight->state = 17;
      [[fallthrough]];
    case 17:
      // He lies here until something writes returnState; the knock-out animation event does so
      // with kKnockedOut.
      if (knight->returnState == 0) break;
      knight->state = 18;
      [[fallthrough]];
    case 18: knight->state = knight->returnState; break;
    case KnightCtrl::kKnockedOut:
      Knight_KnockedOut(knight);
      knight->state = KnightCtrl::kSpirit;
      [[fallthrough]];
    case KnightCtrl::kSpirit:
      // On success kRise runs in the same frame, but Knight_Rise finds the move back just begun
      // and waits.
      if (!Knight_Revive(knight)) break;
      knight->state = KnightCtrl::kRise;
      [[fallthrough]];
    case KnightCtrl::kRise:
      if (Knight_Rise(knight)) knight->state = knight->returnState;
      break;
    case KnightCtrl::kExhausted:
      Knight_Fall(knight);
      knight->state = 23;
      [[fallthrough]];
    case 23:
      if (!CtrlStateGetUp(knight)) break;
      knight->state = 24;
      [[fallthrough]];
    case 24: knight->state = knight->returnState; break;
    case KnightCtrl::kRoll:
      Knight_Roll(knight);
      knight->state = 26;
      [[fallthrough]];
    case 26:
      CtrlStateRollTrail(knight);
      // The roll lasts exactly as long as its move.
      if (Node(knight).IsMoving()) break;
      knight->state = 27;
      [[fallthrough]];
    case 27:
      CtrlStateRollEnd(knight);
      knight->state = knight->returnState;
      break;
    default: knight->state = KnightCtrl::kFree; break;
  }
}

int Knight_OnHit(KnightCtrl* knight, ActionActor* other) {
  // The result is 0 when a blow is ignored or turned into a roll, and 1 in the other cases.
  if (knight == nullptr || knight->actor == nullptr || other == nullptr || other->unit == nullptr) return 1;
  ActionActor* actor = knight->actor;
  if ((other->hitMask & knightkind::kKnight) == 0) return 1;
  const ActionActor* owner = other->parent;
  // The owner decides here, not the actor that touched him. This comes before the tests of hp and
  // tackle below, so they do not hold back this roll; its direction is still taken from the
  // touching actor.
  if (owner != nullptr && owner->unit != nullptr && (owner->unit->kind & knightkind::kBullwoods) != 0) {
    CtrlStateStartRoll(knight, other);
    knight->rollFromBullwood = 1;
    const float angle = DirectionAngle({knight->rollDir[0], knight->rollDir[1]});
    // Half a turn less a quarter adds a quarter turn: an angle of 0 becomes about 1.57.
    Effect(knight, 4, kCtrlStateRollEffect, angle + 3.141592f - 1.5707963f);
    PlaySE(kCtrlStateRollSound);
    return 0;
  }
  const int32_t kind = other->unit->kind;
  if (actor->hp > 0 && (kind & kCtrlStateBlowKinds) != 0) {
    // A blow is ignored if waiting damage already uses up his hp, if a change of state is pending,
    // or during a tackle or hold. With hp 10 and 10 pending, the rest is 0 and nothing more is
    // done.
    if (int64_t{actor->hp} - actor->pendingDamage <= 0 || knight->returnState != 0 ||
        (actor->hitMask & kCtrlStateTackledKinds) == 0) {
      return 0;
    }
    // From rollingBorder upwards the blow throws him into a roll; below it he only flinches and
    // the result is 1.
    if (CtrlStateBlow(knight, other) >= knight->rollingBorder) {
      CtrlStateStartRoll(knight, other);
      // This must be reset, or a roll after an earlier Bullwoods hit would leave a trail too.
      knight->rollFromBullwood = 0;
      PlaySE(kCtrlStateHardBlowSound);
      PlaySE(kCtrlStateRollSound);
      return 0;
    }
    PlaySE(kCtrlStateHurtSound);
    Knight_SetMotion(knight, "damage");
    knight->motionKind = KnightCtrl::kMotionOther;
  }
  if (actor->hp > 0 && (kind & knightkind::kBell) != 0) PlaySE(kCtrlStateHurtSound);
  return 1;
}
