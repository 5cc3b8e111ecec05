// The stage features' default links to the running battle, their enemy table and the small steps every feature's enemies share.
#include "modes/princess/features/PrincessFeatureLinks.h"

#include <cmath>
#include <cstring>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/features/CPrincessFeature.h"
#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/unit/CUnitTblReader.h"

// An enemy without a sprite counts as off screen, and the test order keeps the null pointer from
// being read.
bool PrincessFeatureLinks::IsOffScreen(const PrincessFeatureEnemy& enemy) const {
  return enemy.sprite == nullptr || princessgeometry::IsSpriteFarOffScreen(*enemy.sprite);
}

// Without a map this is (240, 135), the middle of a 480 by 270 screen.
Vec2 PrincessFeatureLinks::CameraCentre() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->CameraCentre() : Vec2{princessfeature::kHalfWidth, princessfeature::kHalfHeight};
}

Vec2 PrincessFeatureLinks::ScrollStep() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->ScrollStep() : Vec2{};
}

int PrincessFeatureLinks::ScrollDirection() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->ScrollDirection() : 0;
}

// A missing root or control set counts as idle, so a feature waiting for scripts to end is not
// held up.
bool PrincessFeatureLinks::ControlIdle() const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root == nullptr || root->registry.controlSet == nullptr || root->registry.controlSet->IsIdle();
}

void PrincessFeatureLinks::MakeTreasure(int32_t unitId, const Vec2& at, float height, float fallSpeed) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root != nullptr && root->registry.treasures != nullptr) root->registry.treasures->MakeAt(at, unitId, height, fallSpeed);
}

// Without a root or an effect set the call does nothing, so callers such as the frog's landing
// need no check.
void PrincessFeatureLinks::Tint(const Vec2& at, uint32_t colour, int32_t count, float scale) {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root != nullptr && root->registry.effects != nullptr) root->registry.effects->SpawnFading(at, colour, count, scale);
}

void PrincessFeatureLinks::SetEventFlag(int32_t flag) { SetPrincessFlag(flag, true); }

void PrincessFeatureLinks::PlaySoundByName(const char* name) { PlaySEByName(name); }

void PrincessFeatureLinks::PlayStageMusic() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->currentStage == nullptr) return;
  // The record's text ends inside its field only when the file says so.
  char name[sizeof(root->currentStage->stageMusic) + 1] = {};
  std::memcpy(name, root->currentStage->stageMusic, sizeof(root->currentStage->stageMusic));
  // A stage that names no music makes no call here.
  if (name[0] != '\0') PlayBGM(name);
}

// Null means no root, no table or an unknown unit; the enemy stream checks for it before taking
// its margin and before each spawn.
const UnitRecord* PrincessFeatureLinks::FindUnit(int32_t unitId) const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->unitTable == nullptr) return nullptr;
  return root->unitTable->FindUnit(unitId);
}

void PrincessFeatureLinks::SetupSprite(int32_t unitId, PrincessSprite* sprite) const {
  SetupPrincessSprite(sprite, FindUnit(unitId), true);
}

void PrincessFeatureLinks::StepAnime(PrincessSprite* sprite) const { StepPrincessAnime(sprite); }

// Built at the first call and shared by every feature given no links, so anything stored in it
// would be common to them all.
PrincessFeatureLinks& DefaultPrincessFeatureLinks() {
  static PrincessFeatureLinks links;
  return links;
}

bool PrincessFeaturePieces::Insert(PrincessFeatureEnemy* enemy) {
  if (enemy == nullptr || Contains(enemy) || count_ >= kCapacity) return false;
  items_[static_cast<size_t>(count_++)] = enemy;
  return true;
}

// The last entry fills the gap, so the order is not kept: erasing A from A, B, C leaves C, B. A
// loop by index that erases must look at the same index again.
bool PrincessFeaturePieces::Erase(PrincessFeatureEnemy* enemy) {
  for (int i = 0; i < count_; ++i) {
    if (items_[static_cast<size_t>(i)] != enemy) continue;
    items_[static_cast<size_t>(i)] = items_[static_cast<size_t>(count_ - 1)];
    --count_;
    return true;
  }
  return false;
}

// Compares addresses only and reads nothing from the enemies, at a cost that grows with the count,
// up to 256 entries.
bool PrincessFeaturePieces::Contains(const PrincessFeatureEnemy* enemy) const {
  for (int i = 0; i < count_; ++i) {
    if (items_[static_cast<size_t>(i)] == enemy) return true;
  }
  return false;
}

namespace princessfeature {

// The owner pointer is only compared, never followed, so the test works even after the feature has
// been destroyed. Callbacks must pass it before they use the owner.
bool OwnerIsLive(const PrincessFeatureEnemy* enemy) {
  return enemy != nullptr && enemy->sprite != nullptr && enemy->owner != nullptr &&
         enemy->owner == static_cast<void*>(GetPrincessFeature());
}

Vec2 UnitToward(const Vec2& from, const Vec2& to) {
  Vec2 out;
  NormalizeWithDeadZone({to.x - from.x, to.y - from.y}, &out, 0.0f);
  return out;
}

Vec2 PositionOf(const PrincessFeatureEnemy& enemy) { return {enemy.sprite->x, enemy.sprite->y}; }

// Several of these fields read the same words: the split unit, minimum wait, link length and first
// parameter all come from word 43. All are filled whatever the unit, and each feature reads only
// its own.
void FillFromUnit(PrincessFeatureEnemy& enemy, const UnitRecord& unit) {
  namespace f = princessfeatureunit;
  // Every one is a 16-bit field, so a word of any size lands in range.
  const auto low16 = [&](const UnitField& field) { return static_cast<int16_t>(UnitInt(unit, field)); };
  enemy.splitUnit = low16(f::kSplitUnitId);
  enemy.splitCount = low16(f::kSplitCount);
  // Waits and the leap length are unsigned: a word whose low half is 0xFFFF is a wait of 65535,
  // while the split unit read from the same word is -1.
  enemy.minWait = static_cast<uint16_t>(low16(f::kMinimumWait));
  enemy.maxWait = static_cast<uint16_t>(low16(f::kMaximumWait));
  enemy.leapLength = static_cast<uint16_t>(low16(f::kLeapLength));
  enemy.leapStrength = low16(f::kLeapStrength);
  enemy.linkLength = low16(f::kLinkLength);
  for (size_t i = 0; i < enemy.params.size(); ++i) enemy.params[i] = low16(f::kParameters[i]);
  // A monster jumps and runs at its unit's speed.
  enemy.jumpSpeed = UnitFloat(unit, princessunit::kSpeed);
  enemy.baseSpeed = enemy.jumpSpeed;
}

void SetPosition(PrincessFeatureEnemy& enemy, const Vec2& at) {
  enemy.sprite->x = at.x;
  enemy.sprite->y = at.y;
}

// At equal x the sprite is left unmirrored.
void FacePrincess(PrincessFeatureEnemy& enemy, const PrincessFeatureLinks& links) {
  if (enemy.sprite->x > links.PrincessPosition().x) {
    enemy.sprite->flags |= SpriteObject::kMirrorX;
  } else {
    enemy.sprite->flags &= static_cast<uint8_t>(~SpriteObject::kMirrorX);
  }
}

// An enemy out of view can neither be shot nor touch the escort; in view, the arrows are applied
// first.
void HitWhileInView(PrincessFeatureEnemy& enemy, PrincessFeatureLinks& links) {
  if (links.IsOffScreen(enemy)) return;
  links.HitByArrows(enemy);
  links.TouchEscort(enemy);
}

// The speed grows before the move, and a height of exactly 0 is still in the air: from height 3 at
// rest it goes 2, 0, then lands in the third frame. The speed is not reset on landing, so a caller
// must set it before the next jump.
bool FallStep(PrincessFeatureEnemy& enemy) {
  enemy.verticalSpeed += 1.0f;
  enemy.sprite->height -= enemy.verticalSpeed;
  if (enemy.sprite->height >= 0.0f) return false;
  enemy.sprite->height = 0.0f;
  return true;
}

// The formula is a complex product: (0, 1) turned by the quarter-turn step (0, 1) gives (-1, 0).
// The length is kept only when the step has length 1, and a zero step gives a zero vector.
Vec2 Turn(const Vec2& v, const Vec2& step) {
  return {v.x * step.x - v.y * step.y, v.y * step.x + v.x * step.y};
}

}  // namespace princessfeature
