// CEnemyGreard: the Greard's wait, glide and return.
#include "modes/knight/units/CEnemyGreard.h"

#include "compat/win32/Random.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/KnightRecords.h"
#include "modes/knight/units/KnightActorRules.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/util/cMovableNode.h"
#include "world/unit/CUnitTblReader.h"

namespace greardrules {

// A random coordinate below range; 0 for an empty range.
float RandomBelow(float range) {
  // The fraction is dropped: 480.0 gives 0..479. A range under 1 becomes 0 and skips the
  // remainder, which would divide by zero.
  const int whole = static_cast<int>(range);
  return whole > 0 ? static_cast<float>(compat::rand() % whole) : 0.0f;
}

}  // namespace greardrules

void CEnemyGreard::Start() {
  SetMotion("idle", true);
  state_ = kRest;
  nextState_ = kRest;
  // It leaves the map on purpose and is brought back by Reappear.
  actor_->positionNode->DisableBounds();
}

// Runs one endless round: rest, idle, aim, glide off the map, return, hidden wait, and rest again.
// Waiting states return and are tried again next step; the others pass straight on.
void CEnemyGreard::Update() {
  if (!setUp_) return;
  // The states run on within the step until one waits or ends it.
  for (;;) {
    switch (state_) {
      case kRest:
        actor_->stepCounter = 0;
        state_ = kIdle;
        break;
      case kIdle:
        if (actor_->stepCounter < kIdleFrames) return;
        state_ = kAim;
        break;
      case kAim:
        nextState_ = kLaunch;
        state_ = kLaunch;
        // Ends the step on purpose, so the launch happens one step after the aim; kLeft does the
        // same before the return.
        return;
      case kLaunch:
        StartGlide();
        state_ = kGlide;
        break;
      case kGlide:
        // The glide has no time limit; leaving the map is what ends it.
        if (!IsOutside()) return;
        state_ = kLeft;
        break;
      case kLeft:
        nextState_ = kReturn;
        state_ = kReturn;
        return;
      case kReturn:
        Reappear();
        state_ = kHidden;
        break;
      case kHidden:
        // Counts from the zero Reappear set, not from the moment the map was left.
        if (actor_->stepCounter < kHiddenFrames) return;
        state_ = kShow;
        break;
      case kShow:
        nextState_ = kRest;
        state_ = kRest;
        break;
      default:
        return;
    }
  }
}

void CEnemyGreard::StartGlide() {
  actor_->stepCounter = 0;
  const ActionActor* aim = nullptr;
  // Takes the first active scarecrow in actor order, near or far, so one scarecrow anywhere draws
  // the glide away from the sage.
  for (int i = 0; i < CToviActionEngine::kMaxActors && engine_ != nullptr; ++i) {
    const ActionActor& other = engine_->Actor(i);
    if (other.active != 0 && other.unit != nullptr && other.positionNode != nullptr &&
        knightactor::IsKind(other, knightkind::kScarecrow)) {
      aim = &other;
      break;
    }
  }
  if (aim == nullptr && battle_ != nullptr) aim = knightactor::SageActor(*battle_);
  if (aim == nullptr) return;
  Vec2 direction;
  SetVec2Normalized(&direction, aim->positionNode->x - actor_->positionNode->x,
                    aim->positionNode->y - actor_->positionNode->y, true);
  // Set before the motion is chosen below, because the suffix of "glide" comes from the facing.
  actor_->facingX = direction.x;
  actor_->facingY = direction.y;
  const float speed = actor_->stats.stat3;
  // The direction is fixed at launch and a target that moves is not followed. With a speed of 2,
  // direction (0.6, 0.8) gives (1.2, 1.6).
  actor_->positionNode->MoveForever({direction.x * speed, direction.y * speed});
  SetMotion("glide", true);
}

bool CEnemyGreard::IsOutside() const {
  const cMovableNode& node = *actor_->positionNode;
  const RectF& map = node.GetBounds();
  // Strict comparisons keep the edge itself inside, so a foe put back on the edge by Reappear does
  // not count as having left again.
  return node.x < map.left || node.x > map.right || node.y < map.top || node.y > map.bottom;
}

// Brings the foe back on the side it left by, at a random place along that edge. Left and right
// are tested first, so a corner exit counts as sideways.
void CEnemyGreard::Reappear() {
  cMovableNode& node = *actor_->positionNode;
  const RectF& map = node.GetBounds();
  Vec2 point;
  if (node.x > map.right) {
    point = {map.right, greardrules::RandomBelow(map.bottom - map.top)};
  } else if (node.x < map.left) {
    point = {map.left, greardrules::RandomBelow(map.bottom - map.top)};
  } else if (node.y >= map.top) {
    point = {greardrules::RandomBelow(map.right - map.left), map.bottom};
  } else {
    point = {greardrules::RandomBelow(map.right - map.left), map.top};
  }
  node.prevX = node.x;
  node.prevY = node.y;
  node.x = node.targetX = point.x;
  node.y = node.targetY = point.y;
  // Together with the equal target and zero frames this ends the endless glide, which would
  // otherwise carry it straight off the map again.
  node.velocityX = node.velocityY = 0.0f;
  node.framesLeft = 0;
  actor_->stepCounter = 0;
}

int CEnemyGreard::Draw() {
  // The test relies on the numeric order of the states: outside kRest to kLeft neither shadow nor
  // sprite is drawn.
  if (!setUp_ || state_ < kRest || state_ > kLeft) return 0;
  if (actor_->drawable == nullptr || CKnightBattle::Running() == nullptr) return 0;
  knightactor::DrawFootShadow(*actor_);
  // Sorted in front of what stands on the ground.
  actor_->drawable->DrawAt(actor_->positionNode->x, knightactor::RaisedY(*actor_),
                           actor_->positionNode->y + actor_->height);
  return 0;
}
