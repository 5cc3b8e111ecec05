// CPrincessTreasureSet: the princess battle's pick-ups, their fall, pull and touch, and what each kind gives when taken.
#include "modes/princess/sets/CPrincessTreasureSet.h"

#include <cmath>
#include <numbers>

#include "compat/win32/Random.h"
#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/effect/EffectPool.h"

namespace {

// Pick-ups are pooled records whose behaviour comes from two callbacks, onUpdate for each frame
// and onTake for the touch. The Make functions take a free record, fill it from a unit and
// activate it; gold then replaces the callbacks with its own. Update moves each pick-up through
// fall, animation, pull, its own step and the touch test, and frees the finished ones after the
// walk. The links object supplies the princess, the scroll, the gold count and the sounds.
constexpr float kDropHeight = 0.5f;
// Negative because Update subtracts the fall speed from the height, so a dropped coin rises before
// gravity brings it down.
constexpr float kDropLift = -5.5f;
constexpr float kRingLift = -6.5f;
constexpr float kTreasureScale = 2.0f;
constexpr int kSparkleSpread = 20;  // pixels around the token, centred

PrincessTreasureLinks& DefaultTreasureLinks() {
  static PrincessTreasureLinks links;
  return links;
}

// Strict on all four sides: touching edges do not overlap.
inline bool TreasureBoxesOverlap(const RectF& a, const RectF& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- the links' defaults ----

void PrincessTreasureLinks::Sparkle(const Vec2& at) { EffectEntry(1, 3, at.x, at.y, 1.0f, 16, 0, 0.0f, 0.0f); }

void PrincessTreasureLinks::PlaySound(int number) { PlaySE(number); }

// Null when no root runs or it has no unit table; MakeAt and MakeGold then make nothing.
const UnitRecord* PrincessTreasureLinks::FindUnit(int32_t unitId) const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->unitTable == nullptr) return nullptr;
  return root->unitTable->FindUnit(unitId);
}

void PrincessTreasureLinks::SetupSprite(const UnitRecord& unit, SpriteObject& sprite) const {
  const float cell = static_cast<float>(unit.cellSize > 0 ? unit.cellSize : 0);
  sprite.textureId = unit.texture;
  sprite.src = {static_cast<float>(unit.sheetU), static_cast<float>(unit.sheetV), cell, cell};
  // Half a cell back on both axes centres the picture on the position: a 32-pixel cell gives -16,
  // -16.
  sprite.offset = {-cell / 2.0f, -cell / 2.0f};
  sprite.visible = 1;
}

// ---- the set ----

CPrincessTreasureSet::CPrincessTreasureSet(PrincessTreasureLinks* links)
    : links_(links != nullptr ? links : &DefaultTreasureLinks()) {
  pool_.Reset();
  float absorber[3] = {50.0f, 150.0f, 3.5f};
  princessbalance::Read("Absorber", absorber, 3);
  absorbBase = absorber[0];
  // Dividing by 99 makes a formation count of 1 give the first radius and 100 the second. With 50
  // and 150 the step is about 1.01, so a count of 2 reaches about 51.
  absorbStep = (absorber[1] - absorber[0]) / 99.0f;
  absorbSpeed = absorber[2];
  float sparkle[1] = {cycleSparkleInterval_};
  princessbalance::Read("EfxCycle", sparkle, 1);
  cycleSparkleInterval_ = sparkle[0];
  EnterPrincessRegistry(&PrincessRegistry::treasures, this);
}

CPrincessTreasureSet::~CPrincessTreasureSet() {
  LeavePrincessRegistry(&PrincessRegistry::treasures, this);
}

void CPrincessTreasureSet::SetLinks(PrincessTreasureLinks* links) {
  links_ = links != nullptr ? links : &DefaultTreasureLinks();
}

// Records are reused, so whatever the previous pick-up left has to be cleared here. The fall speed
// is not touched, because Make stores it before this runs.
void CPrincessTreasureSet::InitRecord(PrincessTreasure* treasure) {
  treasure->sprite = SpriteObject{};
  treasure->sprite.scale = kTreasureScale;
  treasure->sprite.direction = {1.0f, 0.0f};
  treasure->sprite.textureId = DrawPacket::kNoTexture;
  treasure->box = {};
  treasure->onTake = nullptr;
  treasure->onUpdate = nullptr;
  treasure->absorbable = false;
  treasure->velocity = {};
  treasure->sparkleInterval = 0.0f;
  treasure->sparkleClock = 0.0f;
  treasure->value = 0;
}

void CPrincessTreasureSet::InitFromUnit(const UnitRecord& unit, PrincessTreasure* treasure) {
  InitRecord(treasure);
  links_->SetupSprite(unit, treasure->sprite);
  treasure->sprite.height = 0.0f;
  // The same lift as the princess's own box, so that a coin pulled onto her
  // position meets her box.
  treasure->box = unit.box;
  // Raising by the box's high value moves both edges equally and keeps the size: top -8, bottom 8
  // and high 4 become -12 and 4.
  treasure->box.top -= unit.box.high;
  treasure->box.bottom -= unit.box.high;
  switch (unit.category) {
    case princesstreasureunit::kCycleCategory:
      treasure->onUpdate = CycleSparkle;
      treasure->onTake = TakeCycle;
      // Counted when the token is made, and counted down in TakeCycle, which uses the total to
      // tell when the last one is taken.
      links_->SetCycleTokens(links_->CycleTokens() + 1);
      treasure->sparkleInterval = cycleSparkleInterval_;
      treasure->sparkleClock = 0.0f;
      break;
    case princesstreasureunit::kPowerUpCategory:
      treasure->onTake = TakePowerUp;
      // For this kind the value holds the id of the unit to spawn, not an amount as it does for
      // gold.
      treasure->value = UnitInt(unit, princesstreasureunit::kPowerUpUnitId);
      break;
    // Any other category keeps null callbacks, so it just disappears when touched.
    default: break;
  }
}

PrincessTreasure* CPrincessTreasureSet::Make(const UnitRecord& unit, float fallSpeed) {
  PrincessTreasure* treasure = pool_.TakeFree();
  if (treasure == nullptr) return nullptr;
  treasure->fallSpeed = fallSpeed;
  InitFromUnit(unit, treasure);
  pool_.Activate(treasure);
  return treasure;
}

PrincessTreasure* CPrincessTreasureSet::MakeAt(const Vec2& position, int32_t unitId, float height, float fallSpeed) {
  const UnitRecord* unit = links_->FindUnit(unitId);
  if (unit == nullptr) return nullptr;
  PrincessTreasure* treasure = Make(*unit, fallSpeed);
  if (treasure == nullptr) return nullptr;
  treasure->sprite.x = position.x;
  treasure->sprite.y = position.y;
  treasure->sprite.height += height;
  return treasure;
}

PrincessTreasure* CPrincessTreasureSet::MakeGold(const Vec2& position, int32_t amount, float height,
                                                 float fallSpeed) {
  // Gold is refused while fewer than kCoinReserve records are free, which keeps those records for
  // other pick-ups.
  if (amount <= 0 || pool_.free.count < kCoinReserve) return nullptr;
  const UnitRecord* coin = links_->FindUnit(princesstreasureunit::kCoinUnitId);
  if (coin == nullptr) return nullptr;
  PrincessTreasure* treasure = Make(*coin, fallSpeed);
  if (treasure == nullptr) return nullptr;
  treasure->sprite.x = position.x;
  treasure->sprite.y = position.y;
  treasure->sprite.flags &= static_cast<uint8_t>(~SpriteObject::kOutline);
  treasure->sprite.shadowScale = 0.0f;
  // These must follow Make, which sets the callbacks from the unit's category and would overwrite
  // them.
  treasure->onUpdate = Drift;
  treasure->onTake = TakeGold;
  treasure->sprite.height = height;
  treasure->absorbable = true;
  treasure->value = amount;
  treasure->velocity = {};
  return treasure;
}

PrincessTreasure* CPrincessTreasureSet::DropGold(int32_t amount, const Vec2& position) {
  return MakeGold(position, amount, kDropHeight, kDropLift);
}

int CPrincessTreasureSet::MakeGoldRing(const Vec2& position, int count, int32_t amount, float speed,
                                       const Vec2& startDirection) {
  if (count <= 0) return 0;
  const float turn = 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
  const float c = std::cos(turn);
  const float s = std::sin(turn);
  Vec2 direction = startDirection;
  int made = 0;
  for (int i = 0; i < count; ++i) {
    PrincessTreasure* coin = MakeGold(position, amount, kDropHeight, kRingLift);
    // Each coin passes the reserve test anew, so a ring can stop early; the return value tells how
    // many were made.
    if (coin == nullptr) break;
    coin->velocity = {direction.x * speed, direction.y * speed};
    ++made;
    // Turns the direction by one step without new trigonometry. For four coins starting at (1, 0)
    // the next directions are about (0, 1), (-1, 0) and (0, -1).
    direction = {direction.x * c - direction.y * s, direction.x * s + direction.y * c};
  }
  return made;
}

float CPrincessTreasureSet::AbsorbRadius(int32_t formationCount) const {
  return absorbBase + static_cast<float>(formationCount - 1) * absorbStep;
}

bool CPrincessTreasureSet::Touches(const PrincessTreasure& treasure) const {
  const SpriteObject& s = treasure.sprite;
  // The sprite's height plays no part in this box, so Update checks the height before asking.
  const RectF box{s.x + treasure.box.left, s.y + treasure.box.top, s.x + treasure.box.right,
                  s.y + treasure.box.bottom};
  return TreasureBoxesOverlap(box, links_->PrincessHitBox());
}

void CPrincessTreasureSet::Pull(PrincessTreasure* treasure) {
  const float radius = AbsorbRadius(links_->FormationCount());
  const Vec2 princess = links_->PrincessPosition();
  const float dx = princess.x - treasure->sprite.x;
  const float dy = princess.y - treasure->sprite.y;
  const float squared = dx * dx + dy * dy;
  // Comparing squares spares the root for coins out of reach. A coin exactly on the radius is not
  // pulled, and the negated form also turns away a distance that is not a number.
  if (!(squared < radius * radius)) return;
  const Vec2 scroll = links_->ScrollMovement();
  const float length = std::sqrt(squared);
  // A coin exactly on the princess has no direction; zero avoids the division and leaves only the
  // scroll movement.
  const float ux = length > 0.0f ? dx / length : 0.0f;
  const float uy = length > 0.0f ? dy / length : 0.0f;
  // With an offset of 18, 24 the length is 30, so a speed of 3.5 adds 2.1 and 2.8 on top of the
  // scroll.
  treasure->sprite.x += scroll.x + absorbSpeed * ux;
  treasure->sprite.y += scroll.y + absorbSpeed * uy;
}

void CPrincessTreasureSet::Update() {
  // While she cannot be controlled everything here stops: fall, animation, pull and touch.
  if (!links_->PrincessControllable()) return;
  PrincessTreasure* removed[kTreasures];
  int removedCount = 0;
  for (PrincessTreasure* t = pool_.active.oldest; t != nullptr; t = t->next) {
    SpriteObject& sprite = t->sprite;
    // At height 0 a pick-up rests and gravity no longer acts, so a launch has to start above 0.
    // From 0.5 with a speed of -5.5 the first frame lifts it to 6.
    if (sprite.height > 0.0f) {
      sprite.height -= t->fallSpeed;
      t->fallSpeed += kGravity;
      if (sprite.height < 0.0f) sprite.height = 0.0f;
    }
    links_->StepAnime(sprite);
    if (t->absorbable) Pull(t);
    // A true result removes the pick-up without calling onTake, so nothing is given for it.
    bool remove = t->onUpdate != nullptr && t->onUpdate(this, t);
    // Touch counts only near the ground. A missing onTake means taken, while an existing one may
    // return false to keep the pick-up in play.
    if (!remove && sprite.height <= kTouchHeight && Touches(*t)) remove = t->onTake == nullptr || t->onTake(this, t);
    if (remove && removedCount < kTreasures) removed[removedCount++] = t;
  }
  // Released after the walk, since the loop still needs each record's next link.
  for (int i = 0; i < removedCount; ++i) pool_.Release(removed[i]);
}

void CPrincessTreasureSet::Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow) {
  for (PrincessTreasure* t = pool_.active.oldest; t != nullptr; t = t->next) {
    SpriteObject::Draw(shadow, manager, &t->sprite, packet);
  }
}

void CPrincessTreasureSet::DrawHitBoxes(CDrawMgr* manager, DrawPacket* packet, float height) {
  if (packet == nullptr) return;
  packet->SetColour(kHitBoxColour);
  for (PrincessTreasure* t = pool_.active.oldest; t != nullptr; t = t->next) {
    const RectF rect{t->box.left, t->box.top, t->box.right, t->box.bottom};
    DrawPacket::EntryRect(rect, packet, {t->sprite.x, t->sprite.y}, manager, height);
  }
}

// ---- the kinds ----

bool CPrincessTreasureSet::Drift(CPrincessTreasureSet* set, PrincessTreasure* treasure) {
  // Only airborne coins drift; after landing the velocity stays stored but is no longer applied.
  if (treasure->sprite.height > 0.0f) {
    const Vec2 scroll = set->links_->ScrollMovement();
    treasure->sprite.x += treasure->velocity.x + scroll.x;
    treasure->sprite.y += treasure->velocity.y + scroll.y;
  }
  return false;
}

bool CPrincessTreasureSet::TakeGold(CPrincessTreasureSet* set, PrincessTreasure* treasure) {
  PrincessTreasureLinks& links = *set->links_;
  // The sum is made in 64 bits so that it cannot overflow before the cap is applied.
  const int64_t gold = static_cast<int64_t>(links.Gold()) + treasure->value;
  links.SetGold(gold > kGoldCap ? kGoldCap : static_cast<int32_t>(gold));
  links.PlaySound(kGoldSound);
  return true;
}

bool CPrincessTreasureSet::TakeCycle(CPrincessTreasureSet* set, PrincessTreasure* treasure) {
  (void)treasure;
  PrincessTreasureLinks& links = *set->links_;
  int32_t left = links.CycleTokens();
  if (left > 0) links.SetCycleTokens(--left);
  // Taking one of three tokens leaves 2 and changes nothing more; the one that brings the count to
  // 0 sets the goal flag and stops the scroll.
  if (left == 0) {
    SetPrincessFlag(kGoalFlag, true);
    links.StopPrincessScroll();
  }
  links.MarkLastEnemyList();
  links.PlaySound(kCycleSound);
  return true;
}

bool CPrincessTreasureSet::TakePowerUp(CPrincessTreasureSet* set, PrincessTreasure* treasure) {
  set->links_->SpawnPowerUp(treasure->value, {treasure->sprite.x, treasure->sprite.y});
  set->links_->PlaySound(kPowerUpSound);
  return true;
}

bool CPrincessTreasureSet::CycleSparkle(CPrincessTreasureSet* set, PrincessTreasure* treasure) {
  treasure->sparkleClock += 1.0f;
  if (treasure->sparkleClock >= treasure->sparkleInterval) {
    // Subtracting the interval instead of clearing the clock keeps the remainder, so fractions
    // average out: 2.5 sparkles on frames 3, 5, 8 and 10.
    treasure->sparkleClock -= treasure->sparkleInterval;
    // The remainder 0 to 19 less 10 gives whole offsets from -10 to 9.
    const float dx = static_cast<float>(compat::rand() % kSparkleSpread - kSparkleSpread / 2);
    const float dy = static_cast<float>(compat::rand() % kSparkleSpread - kSparkleSpread / 2);
    set->links_->Sparkle({treasure->sprite.x + dx, treasure->sprite.y + dy});
  }
  return false;
}
