// CPrincessArrowSet: the arrows' spawn, flight, three-point hit test, sticking and drawing, and the stage's arrow parameters.
#include "modes/princess/arrows/CPrincessArrowSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compat/win32/Random.h"
#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "world/effect/EffectPool.h"

namespace {

// Runs the princess's arrows from a fixed set of records that move between a free, a flying and a
// stuck list. Init loads the shot values for the upgrade level and difficulty, and Spawn then uses
// them. Update moves the flying arrows and frees those that are done, HitEnemy spends their hits
// and pins a used-up arrow to its enemy, and Draw shows both kinds. A stuck arrow holds a bare
// pointer to its enemy and a position relative to it, so ReleaseTarget has to be called before
// that enemy is destroyed.
constexpr float kArrowScale = 2.0f;
constexpr int kArrowStrongAnimInterval = 4;
constexpr int kArrowStrongFrames = 4;
constexpr uint8_t kArrowAboveLayer = 3;
// Where an arrow passes the princess's body and must sort against her.
constexpr float kArrowNearPrincessX = 12.0f;
constexpr float kArrowNearPrincessLow = 20.0f;
constexpr float kArrowNearPrincessHigh = 46.0f;
constexpr float kArrowStuckDepthBias = 0.05f;

// One instance made on first use and shared by the sets given no links, which is why links_ can be
// used without a null test.
PrincessArrowLinks& DefaultArrowLinks() {
  static PrincessArrowLinks links;
  return links;
}

// A balance value read as a whole number: truncated, kept inside 16 bits; a
// value that is not a number keeps the default.
int16_t ArrowWholeValue(float value, int16_t fallback) {
  // Tested first because clamp passes NaN through, and casting that to an integer is undefined.
  // Otherwise 40000 becomes 32767 and -2.7 becomes -2.
  if (std::isnan(value)) return fallback;
  const float t = std::trunc(std::clamp(value, -32768.0f, 32767.0f));
  return static_cast<int16_t>(t);
}

bool ArrowHardMode() {
  Global* global = Global::Existing();
  return global != nullptr && global->Progress().hard_mode != 0;
}

}  // namespace

// ---- the links' defaults ----

Vec2 PrincessArrowLinks::ScrollStep() const {
  const PrincessMapView* map = GetPrincessMapView();
  return map != nullptr ? map->ScrollStep() : Vec2{};
}

void PrincessArrowLinks::HitSpark(const Vec2& at) {
  EffectEntry(1, 3, at.x, at.y, 0.0f, CPrincessArrowSet::kHitSparkEffect, 0, 0.0f, 0.0f);
}

// ---- the set ----

CPrincessArrowSet::CPrincessArrowSet(PrincessArrowLinks* links)
    : links_(links != nullptr ? links : &DefaultArrowLinks()) {
  for (PrincessArrow& arrow : records_) {
    arrow = PrincessArrow{};
    lists_[kFreeList].Append(&arrow);
  }
  EnterPrincessRegistry(&PrincessRegistry::arrows, this);
}

CPrincessArrowSet::~CPrincessArrowSet() {
  LeavePrincessRegistry(&PrincessRegistry::arrows, this);
}

void CPrincessArrowSet::SetLinks(PrincessArrowLinks* links) {
  links_ = links != nullptr ? links : &DefaultArrowLinks();
}

void CPrincessArrowSet::Init() {
  level_ = 0;
  // The level is how many upgrade flags are set, no matter which ones.
  for (int flag = 0; flag < kUpgradeFlags; ++flag) {
    if (TestPrincessFlag(flag)) ++level_;
  }
  const unsigned row = static_cast<unsigned>(level_) + (ArrowHardMode() ? kHardRowOffset : 0u);
  char name[16];
  std::snprintf(name, sizeof name, "Arrow%02u", row);
  const PrincessArrowParams defaults;
  // Filled with the defaults before the read. Entries 0 and 3 hold places in the row and are not
  // taken into params_.
  float values[8] = {0.0f,          defaults.interval, defaults.speed,   0.0f, static_cast<float>(defaults.damage),
                     static_cast<float>(defaults.hitsPerArrow), defaults.boxHalf, defaults.length};
  princessbalance::Read(name, values, 8);
  params_.interval = values[1];
  params_.speed = values[2];
  params_.damage = ArrowWholeValue(values[4], defaults.damage);
  params_.hitsPerArrow = ArrowWholeValue(values[5], defaults.hitsPerArrow);
  params_.boxHalf = values[6];
  params_.length = values[7];
  rotationCounter = 0;
  // The charge starts at one whole interval, not at zero.
  accumulator = params_.interval;
}

// Unlink has to come while arrow->list still names the old list. Append then gives the arrow new
// neighbours, so a loop over a list must save next or put its moves off.
void CPrincessArrowSet::Move(PrincessArrow* arrow, int list) {
  lists_[arrow->list].Unlink(arrow);
  arrow->list = list;
  lists_[list].Append(arrow);
}

PrincessArrow* CPrincessArrowSet::Spawn(const Vec2& direction, const Vec2& start, const Vec2& velocity) {
  // With no free record left the shot is dropped and the caller gets null; no flying arrow is
  // recycled for it.
  PrincessArrow* arrow = lists_[kFreeList].oldest;
  if (arrow == nullptr) return nullptr;
  SetupPrincessSprite(arrow, nullptr, true);
  arrow->scale = kArrowScale;
  arrow->textureId = kTexture;
  const float half = params_.boxHalf;
  arrow->box = {-half, -half, half, half};
  if (links_->StrongArrows()) {
    arrow->src = {0.0f, 224.0f, 32.0f, 32.0f};
    arrow->offset = {-16.0f, -24.0f};
    arrow->animKind = kAnimLoop4;
    arrow->animInterval = kArrowStrongAnimInterval;
    arrow->animFrame = static_cast<uint8_t>(compat::rand() % kArrowStrongFrames);
    arrow->animCounter = compat::rand() % kArrowStrongAnimInterval;
    arrow->hitsLeft = kStrongHits;
  } else {
    // Each level has its own picture 16 pixels further right: level 2 starts at 2 x 16 + 128 =
    // 160.
    arrow->src = {static_cast<float>(level_ * 16 + 128), 224.0f, 16.0f, 32.0f};
    arrow->offset = {-8.0f, -24.0f};
    arrow->hitsLeft = params_.hitsPerArrow;
  }
  arrow->visible = 1;
  arrow->flags |= PrincessSprite::kRotate;
  arrow->x = start.x;
  arrow->y = start.y;
  arrow->target = nullptr;
  arrow->velocity = velocity;
  arrow->flight = direction;
  // This vector is for turning the sprite and is not the heading: a flight of (0, -1) gives (1,
  // 0). The heading stays in flight, which the hit test and the stuck depth read.
  arrow->direction = {-direction.y, -direction.x};
  arrow->stuckTimer = 0;
  Move(arrow, kFlyingList);
  return arrow;
}

void CPrincessArrowSet::Update() {
  // Arrows to be freed are only noted during the two walks and moved at the end, as Move would
  // change the next pointer the loops follow.
  int leaving = 0;
  const Vec2 scroll = links_->ScrollStep();
  for (PrincessArrow* a = lists_[kFlyingList].oldest; a != nullptr; a = a->next) {
    a->x += a->velocity.x + scroll.x;
    a->y += a->velocity.y + scroll.y;
    StepPrincessAnime(a);
    if (princessgeometry::IsSpriteFarOffScreen(*a)) leaving_[leaving++] = a;
  }
  for (PrincessArrow* a = lists_[kStuckList].oldest; a != nullptr; a = a->next) {
    if (a->target != nullptr) {
      --a->stuckTimer;
      if (a->stuckTimer < 1) {
        a->target = nullptr;
      } else {
        const Vec2 at = a->target->Position();
        const Vec2 point{at.x + a->x, at.y + a->y};
        if (princessgeometry::IsOffScreen(a->src, point, a->target->Height() + a->height, a->scale)) {
          a->target = nullptr;
        }
      }
    }
    // A null target is the one sign for leaving, whether the timer ran out, the spot went off
    // screen or ReleaseTarget cleared it.
    if (a->target == nullptr) leaving_[leaving++] = a;
  }
  for (int i = 0; i < leaving; ++i) Move(leaving_[i], kFreeList);
}

// All three points must lie on the enemy, so a touch of the tip alone is no hit. With length 20
// and flight (0, -1), an arrow at (100, 100) tests (100, 80), (100, 90) and (100, 100).
bool CPrincessArrowSet::Overlaps(const PrincessArrow& arrow, const Vec2& enemyAt, const RectF& enemyBox) const {
  const Vec2 f = arrow.flight;
  const float l = params_.length;
  const Vec2 points[3] = {{arrow.x + f.x * l, arrow.y + f.y * l},
                          {arrow.x + f.x * l * 0.5f, arrow.y + f.y * l * 0.5f},
                          {arrow.x, arrow.y}};
  for (const Vec2& p : points) {
    if (!princessgeometry::BoxesOverlapAt(p, arrow.box, enemyAt, enemyBox)) return false;
  }
  return true;
}

bool CPrincessArrowSet::HitEnemy(PrincessArrowTarget& enemy) {
  if (enemy.Hidden()) return false;
  const Vec2 at = enemy.Position();
  const RectF box = enemy.Box();
  const Vec2 princess = links_->PrincessPosition();
  const float dx = at.x - princess.x;
  const float dy = at.y - princess.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // An enemy right on the princess has no line to her: only arrows that any
  // cosine lets through can hit it.
  const Vec2 u = distance > 0.0f ? Vec2{dx / distance, dy / distance} : Vec2{};
  const float cosine = enemy.ArrowCosine();
  const int32_t damage = links_->StrongArrows() ? 2 * params_.damage : params_.damage;
  bool hit = false;
  PrincessArrow* next = nullptr;
  for (PrincessArrow* a = lists_[kFlyingList].oldest; a != nullptr; a = next) {
    next = a->next;
    if (a->hitsLeft <= 0) continue;
    // Compares the arrow's heading with the line from the princess to the enemy. For a flight of
    // length 1, a cosine of 0.5 lets through arrows within 60 degrees of that line.
    if (cosine > a->flight.x * u.x + a->flight.y * u.y) continue;
    if (!Overlaps(*a, at, box)) continue;
    hit = true;
    // An immortal enemy uses up the whole arrow whatever hits it had left, with no spark, no
    // damage and a zero knock-back, yet it still counts as a hit.
    if (enemy.Immortal()) {
      enemy.SetKnockBack({});
      a->hitsLeft = 0;
      Move(a, kFreeList);
      continue;
    }
    links_->HitSpark({a->x, a->y});
    // Worked out in 32 bits and clamped to the 16-bit range before the cast. Hit points may fall
    // below zero, and the remaining arrows are still tested after that.
    const int32_t left = std::clamp<int32_t>(enemy.HitPoints() - damage, -32768, 32767);
    enemy.SetHitPoints(static_cast<int16_t>(left));
    enemy.SetKnockBack(a->velocity);
    --a->hitsLeft;
    // An arrow with hits left stays in flight and can hit again on a later call; only the last hit
    // pins it.
    if (a->hitsLeft > 0) continue;
    a->target = &enemy;
    // From here x and y are an offset from the enemy, which Update and Draw add to its current
    // position.
    a->x -= at.x;
    a->y -= at.y;
    a->stuckTimer = kStuckFrames;
    // Cuts the top off the picture; the offset shifts by the same amount so that the rest stays
    // where it was.
    a->src.y += kStuckCut;
    a->src.height -= kStuckCut;
    a->offset.y += kStuckCut;
    Move(a, kStuckList);
  }
  return hit;
}

// Only clears the pointers. The next Update frees the records, and until then Draw skips them.
void CPrincessArrowSet::ReleaseTarget(const PrincessArrowTarget* enemy) {
  for (PrincessArrow* a = lists_[kStuckList].oldest; a != nullptr; a = a->next) {
    if (a->target == enemy) a->target = nullptr;
  }
}

int CPrincessArrowSet::ShotSound() const {
  if (links_->StrongArrows()) return kStrongSound;
  if (level_ == 0) return kFirstLevelSound;
  return level_ == 1 ? kSecondLevelSound : kStrongSound;
}

// Fast charging fills an interval of 20 in 5 calls where it otherwise takes 20.
void CPrincessArrowSet::Charge() { accumulator += links_->FastCharge() ? 4.0f : 1.0f; }

void CPrincessArrowSet::Draw(CDrawMgr* manager, DrawPacket* packet) {
  if (manager == nullptr || packet == nullptr) return;
  // The caller's packet is reused for each arrow, so its state is saved here and put back at the
  // end.
  const DrawPacket saved = *packet;
  const bool princess = links_->HasPrincess();
  const Vec2 feet = links_->PrincessPosition();
  for (PrincessArrow* a = lists_[kFlyingList].oldest; a != nullptr; a = a->next) {
    // With her feet at (100, 100), an arrow with x between 88 and 112 and y between 54 and 80
    // keeps the caller's layer, so that it can sort against her; the others go on layer 3.
    const bool besideHer = princess && std::fabs(a->x - feet.x) < kArrowNearPrincessX &&
                           a->y > feet.y - kArrowNearPrincessHigh && a->y < feet.y - kArrowNearPrincessLow;
    packet->layer = besideHer ? saved.layer : kArrowAboveLayer;
    EntryPrincessSprite(manager, *a, packet);
  }
  packet->layer = saved.layer;
  for (PrincessArrow* a = lists_[kStuckList].oldest; a != nullptr; a = a->next) {
    const PrincessArrowTarget* target = a->target;
    if (target == nullptr || !target->Visible()) continue;
    const Vec2 at = target->Position();
    // Works on a copy, because the record must keep its position relative to the enemy.
    PrincessSprite riding = *a;
    riding.x = at.x + a->x;
    riding.y = at.y + a->y;
    riding.height = target->Height() + a->height;
    SpriteObject::SetPacketRect(packet, &riding);
    packet->scaleX = packet->scaleY = riding.scale;
    SpriteObject::SetPacketRotation(riding.offset, riding.direction, packet, riding.src, true);
    SpriteObject::SetPacketPos(&riding, packet);
    // The small bias keeps arrow and enemy from sharing a depth; its sign depends on whether the
    // arrow was flying down the screen.
    packet->depth = target->Depth() + (a->flight.y > 0.0f ? -kArrowStuckDepthBias : kArrowStuckDepthBias);
    manager->EntryPacket(packet);
  }
  *packet = saved;
}
