// CEnemyBullwood: the Bullwood's walk, fence search, punch and lariat, and its struggle in the knight's grip.
#include "modes/knight/units/CEnemyBullwood.h"

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/cMovableNode.h"
#include "world/unit/CUnitTblReader.h"

namespace bullwoodrules {

// AI states the knight's grab sets.
constexpr int32_t kGrabbed = knightai::kHeld;
// The grab proper lasts one step: HandleGrab turns it into this state, so the struggle motion is
// started once and not restarted.
constexpr int32_t kHeldFast = knightai::kHeld + 1;
constexpr int32_t kReleased = knightai::kHeldLast;
// What it never minds touching while it walks.
constexpr int32_t kIgnoredKinds = knightkind::kBeast | knightkind::kDeath | knightkind::kBell;
constexpr float kStrikeReach = 24.0f;
constexpr float kStrikeLift = 8.0f;
constexpr float kLegReach = 18.0f;
constexpr float kSearchRadius = 1.5f;
constexpr float kFenceReach = 2.0f;

}  // namespace bullwoodrules

// The state must be set here, because its initial 0 matches no case in Update and the foe would
// never act.
void CEnemyBullwood::Start() {
  StartIdle();
  state_ = kStartIdle;
}

// Changes the facing alone; the picture follows at the next SetMotion with facing, so callers turn
// first and pick the motion afterwards.
void CEnemyBullwood::Face(const Vec2& to) {
  Vec2 direction;
  SetVec2Normalized(&direction, to.x - actor_->positionNode->x, to.y - actor_->positionNode->y, true);
  actor_->facingX = direction.x;
  actor_->facingY = direction.y;
}

void CEnemyBullwood::ReleaseKnight() {
  if (battle_ == nullptr) return;
  // Clears this one bit and leaves the knight's other action bits as they are.
  if (KnightCtrl* knight = knightactor::Knight(*battle_)) knight->actionBits &= ~kKnightBlocked;
}

bool CEnemyBullwood::TargetIsKnight() const {
  if (battle_ == nullptr || target_.IsNone()) return false;
  const ActionActor* knight = knightactor::KnightActor(*battle_);
  // Slot and serial must both match, since a slot number by itself could name a different actor
  // later.
  return knight != nullptr && knight->Handle().slot == target_.slot && knight->Handle().serial == target_.serial;
}

// Moves the grab along before the normal states run. While held it returns true and the state
// machine stands still; when the hold ends it returns false with the state at kStartIdle, so the
// foe resumes within the same step.
bool CEnemyBullwood::HandleGrab() {
  using namespace bullwoodrules;
  if (actor_->aiState == kGrabbed) {
    SetMotion("mogaki", true);
    actor_->aiState = kHeldFast;
  }
  if (actor_->aiState == kReleased) {
    actor_->aiState = knightai::kStart;
    // The grab may have cut a punch short, in which case kEndPunch never came to lift the input
    // block.
    ReleaseKnight();
    state_ = kStartIdle;
  }
  if (actor_->aiState != kGrabbed && actor_->aiState != kHeldFast) return false;
  const KnightCtrl* knight = battle_ != nullptr ? knightactor::Knight(*battle_) : nullptr;
  // Being held needs both sides to agree: if the knight no longer names this actor, the code below
  // ends the hold even without a release state.
  if (knight != nullptr && knight->grabbed == actor_) {
    // While the knight himself is moving the foe neither turns nor pulls, but the step still
    // counts as used.
    if (knight->actor != nullptr && knight->actor->positionNode != nullptr && knight->actor->positionNode->IsMoving()) {
      return true;
    }
    const int before = GetDirection({actor_->facingX, actor_->facingY});
    Vec2 facing{actor_->facingX, actor_->facingY};
    const float speed = actor_->stats.stat3;
    // The same stat sets how far it turns per step and how far it pulls.
    RotateVec2(false, &facing, speed);
    actor_->facingX = facing.x;
    actor_->facingY = facing.y;
    // Two frames toward the point: half the way each frame.
    actor_->positionNode->MoveByVec({facing.x * 2.0f * speed, facing.y * 2.0f * speed}, 2);
    // Restarted only when the turn crosses into another of the four directions; doing so each step
    // would hold the motion at its beginning.
    if (GetDirection(facing) != before) SetMotion("mogaki", true);
    return true;
  }
  actor_->aiState = knightai::kStart;
  ReleaseKnight();
  state_ = kStartIdle;
  return false;
}

void CEnemyBullwood::StartIdle() {
  SetMotion("idle", false);
  // A default that OnHit can replace while the idle runs, which is how a touch leads to a punch or
  // lariat.
  nextState_ = kStartWalk;
  actor_->stepCounter = 0;
}

void CEnemyBullwood::StartWalk() {
  actor_->stepCounter = 0;
  steps_ = 0;
  // Holds unless FindBuild or OnHit names an attack before the walk is over.
  nextState_ = kStartIdle;
  const ActionActor* sage = battle_ != nullptr ? knightactor::SageActor(*battle_) : nullptr;
  if (sage != nullptr && sage->positionNode != nullptr) {
    Face({sage->positionNode->x, sage->positionNode->y});
    // The heading is fixed for the whole walk, so a sage who moves is followed only from the next
    // walk on. Without a sage the previous heading stays.
    walkX_ = actor_->facingX;
    walkY_ = actor_->facingY;
  }
  SetMotion("walk", true);
}

void CEnemyBullwood::Walk() {
  // Even counts start a leg, odd counts wait for it to end: 0 to 1 starts the first, 1 to 2 sees
  // it stop. Update leaves once the count passes 9, which is at 10, after the fifth stop. With a
  // stat of 1 a leg is 18 long over 9 frames.
  if (steps_ % 2 == 0) {
    TileWander({walkX_, walkY_}, actor_, bullwoodrules::kLegReach * actor_->stats.stat3, kLegFrames,
               battle_ != nullptr ? knightactor::MapOf(*battle_) : nullptr);
    ++steps_;
  } else if (!actor_->positionNode->IsMoving()) {
    ++steps_;
  }
}

void CEnemyBullwood::FindBuild() {
  if (engine_ == nullptr) return;
  const float cell = static_cast<float>(actor_->unit->cellSize);
  ActionActor* near[CToviActionEngine::kMaxActors];
  // With a cell of 32 the search radius is 48, and a fence must then be nearer than 64.
  const int found = engine_->FindInRadius(At(), bullwoodrules::kSearchRadius * cell, near);
  const ActionActor* fence = nullptr;
  // Bounded by the array as well, in case the reported count is larger than what fits.
  for (int i = 0; i < found && i < CToviActionEngine::kMaxActors; ++i) {
    const ActionActor* other = near[i];
    if (other == nullptr || other == actor_ || other->unit == nullptr || other->positionNode == nullptr) continue;
    if (!knightactor::IsKind(*other, knightkind::kBuild)) continue;
    const Vec2 at{other->positionNode->x, other->positionNode->y};
    // A later match replaces an earlier one, so the last fence in the list is taken, not the
    // nearest.
    if (GetDistance(At(), at) < bullwoodrules::kFenceReach * cell) fence = other;
  }
  // The next state stays as it was: idle by default, or the attack OnHit chose during the walk.
  if (fence == nullptr) return;
  Face({fence->positionNode->x, fence->positionNode->y});
  nextState_ = kStartLariat;
}

bool CEnemyBullwood::Strike(int32_t unitId) {
  // The caller repeats this each step until the wind-up motion has ended, so the strike goes out
  // once, at its end.
  if (!MotionStopped()) return false;
  PlaySE(kStrikeSound);
  float x = actor_->positionNode->x;
  float y = actor_->positionNode->y - bullwoodrules::kStrikeLift;
  // From (100, 100) facing right the strike appears at (124, 92); facing up, at (100, 68).
  switch (GetDirection({actor_->facingX, actor_->facingY})) {
    case kDirUp: y -= bullwoodrules::kStrikeReach; break;
    case kDirRight: x += bullwoodrules::kStrikeReach; break;
    case kDirDown: y += bullwoodrules::kStrikeReach; break;
    case kDirLeft: x -= bullwoodrules::kStrikeReach; break;
    default: break;
  }
  // A strike that cannot be sent out goes on as if it had landed.
  if (battle_ != nullptr) {
    // The parent ties the strike to its sender, the same link OnHit uses to recognise the knight's
    // own slash.
    if (ActionActor* strike = knightactor::SpawnUnit(*battle_, unitId, x, y)) strike->parent = actor_;
  }
  // Starts the rest that kEndLariat and kEndPunch measure.
  actor_->stepCounter = 0;
  return true;
}

void CEnemyBullwood::Update() {
  if (!setUp_) return;
  if (HandleGrab()) return;
  // The states run on within the step until one waits.
  for (;;) {
    switch (state_) {
      case kStartIdle:
        StartIdle();
        state_ = kIdle;
        break;
      case kIdle:
        // The comparison includes 15, so the idle ends when the counter reaches 16; the rests
        // below end exactly at their number.
        if (actor_->stepCounter <= kIdleFrames) return;
        state_ = nextState_;
        break;
      case kChoose:
        state_ = nextState_;
        break;
      case kStartWalk:
        StartWalk();
        state_ = kWalk;
        break;
      case kWalk:
        Walk();
        if (steps_ <= kWalkSteps) return;
        state_ = kFindBuild;
        break;
      case kFindBuild:
        FindBuild();
        // By now this may be idle, a lariat or a punch; a fence found just before overrides a
        // punch chosen earlier.
        state_ = nextState_;
        break;
      case kStartLariat:
        actor_->stepCounter = 0;
        SetMotion("lariat", true);
        state_ = kLariat;
        break;
      case kLariat:
        if (!Strike(kLariatUnit)) return;
        state_ = kEndLariat;
        break;
      case kEndLariat:
        if (actor_->stepCounter < kLariatRest) return;
        nextState_ = kStartIdle;
        state_ = nextState_;
        break;
      case kStartPunch:
        actor_->stepCounter = 0;
        SetMotion("punch", true);
        // He takes no input while he is being punched.
        if (TargetIsKnight()) {
          // Stays set until kEndPunch, a grab's end or the foe's death clears it, so any new way
          // out of the punch must clear it too.
          if (KnightCtrl* knight = knightactor::Knight(*battle_)) knight->actionBits |= kKnightBlocked;
        }
        state_ = kPunch;
        break;
      case kPunch:
        if (!Strike(kPunchUnit)) return;
        state_ = kEndPunch;
        break;
      case kEndPunch:
        if (actor_->stepCounter < kPunchRest) return;
        nextState_ = kStartIdle;
        // Must come before the target is cleared, since TargetIsKnight reads it; the other way
        // round the knight would stay blocked.
        if (TargetIsKnight()) ReleaseKnight();
        target_ = ActorHandle{};
        state_ = nextState_;
        break;
      // Leaving here matters: an unknown state would otherwise spin in the loop forever.
      default:
        return;
    }
  }
}

// Reacts only between kStartIdle and kFindBuild, so an attack under way keeps its target. The
// touch sets just the next state; the current idle or walk still runs to its end before the attack
// begins.
int CEnemyBullwood::OnHit(ActionActor* other) {
  if (state_ < kStartIdle || state_ > kFindBuild) return 1;
  if (other == nullptr || other->unit == nullptr || other->positionNode == nullptr) return 1;
  if (knightactor::IsKind(*other, bullwoodrules::kIgnoredKinds)) return 0;
  const ActionActor* knight = battle_ != nullptr ? knightactor::KnightActor(*battle_) : nullptr;
  const ActionActor* sage = battle_ != nullptr ? knightactor::SageActor(*battle_) : nullptr;
  // The knight's weapon hurts it.
  if (knightactor::IsKind(*other, knightkind::kSlash) && knight != nullptr && other->parent == knight) return 1;
  cMovableNode& node = *actor_->positionNode;
  // Making the present place the target with no frames left ends the leg at once, and Walk then
  // sees it as stopped.
  node.targetX = node.x;
  node.targetY = node.y;
  node.framesLeft = 0;
  Face({other->positionNode->x, other->positionNode->y});
  if (knightactor::IsKind(*other, knightkind::kBuild)) {
    nextState_ = kStartLariat;
  } else if (other == knight || other == sage) {
    // Kept as a handle, not a pointer, because the attack starts some steps later and the target
    // is compared again then.
    target_ = other->Handle();
    nextState_ = kStartPunch;
  }
  return 1;
}

// The release check needs the state and target, so it runs before the target is cleared and the
// base frees the slot.
void CEnemyBullwood::OnActorDeath() {
  // A punch cut short by its death must not leave the knight without input.
  if (state_ >= kStartPunch && state_ <= kEndPunch && TargetIsKnight()) ReleaseKnight();
  target_ = ActorHandle{};
  CBigFoe::OnActorDeath();
}
