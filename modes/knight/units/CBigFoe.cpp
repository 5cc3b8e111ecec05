// CBigFoe: binding, motions and drawing shared by the knight battle's three big foes.
#include "modes/knight/units/CBigFoe.h"

#include <cstdio>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/units/KnightActorRules.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/util/cMovableNode.h"
#include "world/unit/CUnitTblReader.h"

// Ties a big foe to its actor and an animation slot from the shared pool, then plays motions on
// that slot and draws the actor's sprite. Setup must succeed first, since the other methods work
// on the actor and slot it stores; it hands over to the derived class through Start. Derived
// classes pick motions with SetMotion and wait on MotionStopped, and OnActorDeath gives the slot
// back.
void CBigFoe::Setup(CKnightZemra* root, CKnightBattle* battle, CUnitTblReader* units, CToviActionEngine* engine,
                          ActionActor* actor, const CCscvTable* animTable, CAnimePool* pool) {
  if (setUp_) return;
  if (actor == nullptr || actor->unit == nullptr || actor->positionNode == nullptr || animTable == nullptr ||
      pool == nullptr) {
    return;
  }
  CAnimeSlot* slot = nullptr;
  const int index = pool->AddAndGet(animTable, actor->drawable, actor->unit->name, &slot);
  // No field has been assigned yet, so after a failure the foe stays unbound and Setup can be
  // tried again.
  if (index < 0 || slot == nullptr) return;
  root_ = root;
  battle_ = battle;
  units_ = units;
  engine_ = engine;
  actor_ = actor;
  animTable_ = animTable;
  pool_ = pool;
  slot_ = slot;
  slotIndex_ = index;
  // Runs after the fields are stored because a derived Start uses the actor and the slot; IsActive
  // is still false during it.
  Start();
  actor_->stepCounter = 0;
  setUp_ = true;
}

void CBigFoe::OnActorDeath() {
  // The actor's drawable goes back to the engine: the slot must not play on it.
  if (pool_ != nullptr && slotIndex_ >= 0) pool_->Free(slotIndex_);
  // With the slot gone SetMotion fails, and the index of -1 keeps a second call from freeing
  // twice.
  slot_ = nullptr;
  slotIndex_ = -1;
}

bool CBigFoe::SetMotion(const char* name, bool withFacing) {
  if (slot_ == nullptr || actor_ == nullptr || name == nullptr) return false;
  if (!withFacing) return slot_->SetAnime(name);
  static constexpr const char* kSuffixes[4] = {"%s_u", "%s_r", "%s_d", "%s_l"};
  const int direction = GetDirection({actor_->facingX, actor_->facingY});
  // Guards the suffix table. Facing right, "walk" becomes "walk_r"; without a direction the
  // current motion goes on.
  if (direction < kDirUp || direction > kDirLeft) return false;
  char full[kMotionNameSize];
  std::snprintf(full, sizeof full, kSuffixes[direction], name);
  if (!slot_->SetAnime(full)) return false;
  const tagAnimationTable* row = slot_->GetAnime();
  // A negative value means the row names no texture, so the sprite keeps its present one.
  if (row != nullptr && row->owner[2] >= 0.0f && actor_->drawable != nullptr) {
    actor_->drawable->packet.textureId = Whole(row->owner[2]);
  }
  return true;
}

// A lost slot counts as stopped, so a state waiting for the motion's end cannot hang.
bool CBigFoe::MotionStopped() const { return slot_ == nullptr || (slot_->GetFlags() & CAnimeSlot::kPlaying) == 0; }

Vec2 CBigFoe::At() const { return {actor_->positionNode->x, actor_->positionNode->y}; }

int CBigFoe::Draw() {
  if (!setUp_ || actor_->drawable == nullptr || CKnightBattle::Running() == nullptr) return 0;
  knightactor::DrawFootShadow(*actor_);
  const DrawPacket& sprite = actor_->drawable->packet;
  // Depth comes from the ground y, not the raised one: y 200 at height 0 gives 20, so a foe lower
  // on the map sorts further along.
  actor_->drawable->DrawEx({sprite.srcU, sprite.srcV, sprite.srcW, sprite.srcH},
                           {sprite.offsetX, sprite.offsetY, sprite.width, sprite.height}, actor_->positionNode->x,
                           knightactor::RaisedY(*actor_), actor_->positionNode->y / 10.0f + actor_->height,
                           sprite.scaleX, sprite.scaleY, sprite.rotation);
  return 0;
}
