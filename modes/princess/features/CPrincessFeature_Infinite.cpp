// The enemy stream: the script's request, one spawn a frame at a random place beyond the chosen side, and the enemies kept from running off the scroll's far side.
#include "modes/princess/features/CPrincessFeature_Infinite.h"

#include <algorithm>

#include "compat/win32/Random.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/util/WholeNumber.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"

using princessfeature::kHalfHeight;
using princessfeature::kHalfWidth;

CPrincessFeature_Infinite::CPrincessFeature_Infinite(PrincessFeatureLinks* links) : CPrincessOwnedFeature(links) {}

// The first call only reads a waiting request; spawning starts with the next. The stream runs even
// without a request and picks one up in SpawnStep when it comes.
void CPrincessFeature_Infinite::Update() {
  if (state == kStarting) {
    ReadRequest();
    state = kRunning;
    return;
  }
  if (state == kRunning) SpawnStep();
}

// A later request replaces the side, unit, limit and count of the one before, while enemies
// already out stay in pieces and count toward the new limit.
void CPrincessFeature_Infinite::ReadRequest() {
  if (!requested) return;
  requested = false;
  side = requestMode;
  // The script's numbers may be anything a text reads as, infinities included.
  unitId = Whole(requestA);
  maxAlive = Whole(requestB);
  spawnsLeft = Whole(requestC);
  unitRow = links_->FindUnit(unitId);
  // Half the scaled cell: a cell of 64 at scale 1.5 gives 48, so a sprite placed that far out lies
  // just beyond the edge.
  margin = unitRow != nullptr
               ? static_cast<float>(unitRow->cellSize) * UnitFloat(*unitRow, princesssprite::kScale) * 0.5f
               : 0.0f;
}

bool CPrincessFeature_Infinite::EntryPoint(Vec2* at) const {
  const Vec2 centre = links_->CameraCentre();
  const float r = static_cast<float>(compat::rand() % 16384);
  // With the centre at 135 and a margin of 20, y runs from 30 to 260. Dividing by 16383, the
  // largest remainder, lets both ends be reached.
  const float alongY = centre.y - kHalfHeight + 1.5f * margin + r * (2.0f * kHalfHeight - 2.0f * margin) / 16383.0f;
  const float alongX = centre.x - kHalfWidth + margin + r * (2.0f * kHalfWidth - 2.0f * margin) / 16383.0f;
  switch (side) {
    case kLeft: *at = {centre.x - kHalfWidth - margin, alongY}; return true;
    case kRight: *at = {centre.x + kHalfWidth + margin, alongY}; return true;
    case kTop: *at = {alongX, centre.y - kHalfHeight - margin}; return true;
    case kBottom: *at = {alongX, centre.y + kHalfHeight + margin}; return true;
    default: return false;
  }
}

void CPrincessFeature_Infinite::SpawnStep() {
  ReadRequest();
  Vec2 at;
  // EntryPoint stands last so that a random number is drawn only when a spawn is otherwise
  // allowed.
  if (spawnsLeft != 0 && unitRow != nullptr && pieces.Count() < maxAlive && EntryPoint(&at)) {
    if (PrincessFeatureEnemy* enemy = MakeOwned(unitId, at, &StreamCallback)) {
      enemy->status2 |= princessfeature::kKeepInView;
      // Only an enemy really made is counted, so a failed try is repeated next frame. A negative
      // count is never lowered and so never reaches 0.
      if (spawnsLeft > 0) --spawnsLeft;
    }
  }
  // The march is released once the count is used up and the last enemy has begun its exit.
  if (spawnsLeft == 0 && pieces.Empty()) links_->SetMarchHalt(false);
}

bool CPrincessFeature_Infinite::StreamCallback(PrincessFeatureEnemy* enemy, int message) {
  auto* self = LiveOwner<CPrincessFeature_Infinite>(enemy);
  if (self == nullptr) return Orphaned(enemy, message);
  if (message == princessfeature::kExitFrame) return self->LetGo(enemy);
  if (message != princessfeature::kBehave) return true;
  // Its own kind's behaviour, run as if it had no owner.
  enemy->callback = nullptr;
  const bool leaves = self->links_->UpdateAI(*enemy);
  // Put back so that the exit frame still reaches LetGo; otherwise the enemy would stay in pieces
  // and hold a place under maxAlive.
  enemy->callback = &StreamCallback;
  const Vec2 centre = self->links_->CameraCentre();
  PrincessSprite& sprite = *enemy->sprite;
  // Only one side is limited for each direction. In direction 0, with the centre at 240 and a
  // margin of 20, x is held to 500 at most.
  switch (self->links_->ScrollDirection()) {
    case 0: sprite.x = std::min(sprite.x, centre.x + kHalfWidth + self->margin); break;
    case 1: sprite.x = std::max(sprite.x, centre.x - kHalfWidth - self->margin); break;
    case 2: sprite.y = std::min(sprite.y, centre.y + kHalfHeight + self->margin); break;
    case 3: sprite.y = std::max(sprite.y, centre.y - kHalfHeight - self->margin); break;
    default: break;
  }
  return leaves;
}
