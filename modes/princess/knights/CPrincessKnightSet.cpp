// CPrincessKnightSet: hiring, the knights' march, formation walk and fall, relief batches, terrain speed and drawing.
#include "modes/princess/knights/CPrincessKnightSet.h"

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
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/effect/EffectPool.h"

namespace {

// Runs the escort as a fixed array of knight records that move between four linked lists: free,
// arriving, in formation and fallen. LoadParam reads the stage's values and hires the first
// knights. Update then steps the arriving, formation and fallen lists in that order and, while
// play is free, sends and advances relief batches, which come back through Hire as new arrivals.
// The formation box rebuilt in one Update is what the next one's arrivals walk to and are tested
// against. The princess, map, gate and battle are reached through the links object.
constexpr int kKnightStringTable = 3;
constexpr float kKnightGravity = 0.5f;
constexpr float kKnightHopSpeed = 5.0f;
constexpr float kKnightHopStart = 0.1f;
// A squared length, compared with squared steps so no root is needed: 0.1 stands for a step of
// about 0.32 pixels.
constexpr float kKnightStillSq = 0.1f;
constexpr float kKnightFallSpin = 0.03f;
constexpr float kKnightViewMargin = 16.0f;
constexpr float kKnightFarFromSlot = 100.0f;
constexpr int32_t kKnightNearEnd = 300;
// Tested as a mask in UpdateInFormation. GetTerrainSpeed has a shoes factor for bits 3, 6, 8 and
// 13; bit 2 only makes knights hop.
constexpr uint32_t kKnightHopTerrain = (1u << 2) | (1u << 3) | (1u << 6) | (1u << 8) | (1u << 13);
constexpr uint32_t kKnightBoxFill = 0xA0000000u;
constexpr uint32_t kKnightBoxOutline = 0xA080FFFFu;

// Built on first use and shared by each set that was given no links of its own.
PrincessKnightLinks& DefaultKnightLinks() {
  static PrincessKnightLinks links;
  return links;
}

inline int KnightRandom(int range) { return range > 0 ? compat::rand() % range : 0; }

}  // namespace

// ---- the links' defaults ----

int PrincessKnightLinks::StageDirection() const {
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->currentStage == nullptr) return 0;
  const int32_t d = root->currentStage->scrollDirection;
  // A direction outside 0 to 3 reads as 0, so callers that switch on it need no error case.
  return d >= 0 && d <= 3 ? d : 0;
}

const PrincessMapView* PrincessKnightLinks::MapView() const { return GetPrincessMapView(); }

Vec2 PrincessKnightLinks::CameraCentre() const {
  const PrincessMapView* map = MapView();
  // Without a map the view is taken to start at the world origin, which puts its centre half a
  // view in from there.
  return map != nullptr ? map->CameraCentre() : Vec2{CPrincessKnightSet::kHalfViewX, CPrincessKnightSet::kHalfViewY};
}

Vec2 PrincessKnightLinks::ScrollStep() const {
  const PrincessMapView* map = MapView();
  return map != nullptr ? map->ScrollStep() : Vec2{};
}

uint32_t PrincessKnightLinks::TerrainBitAt(float x, float y) const {
  return princessgeometry::TerrainBit(MapView(), x, y);
}

void PrincessKnightLinks::Emit(int type, int layer, const Vec2& at, float z, float value1, float value2) {
  EffectEntry(1, layer, at.x, at.y, z, type, 0, value1, value2);
}

void PrincessKnightLinks::PlaySound(int number) { PlaySE(number); }

bool PrincessKnightLinks::ReadBalance(const char* name, float* values, int count) const {
  return princessbalance::Read(name, values, count);
}

// Pairs with FindYellRow, where -1 means the name was not found: such a row gives null instead of
// a lookup.
const char* PrincessKnightLinks::YellText(int32_t row) const { return row >= 0 ? GetStringListText(row) : nullptr; }

int32_t PrincessKnightLinks::FindYellRow(const char* name) const {
  const Global* global = Global::Existing();
  return global != nullptr ? global->FindStringListRow(kKnightStringTable, name) : -1;
}

bool PrincessKnightLinks::HardMode() const {
  Global* global = Global::Existing();
  return global != nullptr && global->Progress().hard_mode != 0;
}

int32_t PrincessKnightLinks::KnightSupply() const { return GetPrincessSave()->knightSupply; }

bool PrincessKnightLinks::EventFlag(int n) const { return TestPrincessFlag(n); }

void PrincessKnightLinks::StepAnime(PrincessSprite& sprite) const { StepPrincessAnime(&sprite); }

// ---- the set ----

const char* const CPrincessKnightSet::kYellRowNames[kYellRows] = {
    "PrincessYell_Martyr",   "PrincessYell_Immortal", "PrincessYell_Charisma", "PrincessYell_Normal",
    "PrincessYell_Damage",   "PrincessYell_EnemyS",   "PrincessYell_EnemyM",   "PrincessYell_EnemyL",
    "PrincessYell_EnemyX",   "PrincessYell_Crisis10", "PrincessYell_Crisis5",  "PrincessYell_Crisis1",
    "PrincessYell_SightN",   "PrincessYell_SightS",   "PrincessYell_SightE",   "PrincessYell_SightW",
    "PrincessYell_HurryUp",  "PrincessYell_Desert",   "PrincessYell_Swamp",    "PrincessYell_Shoal",
    "PrincessYell_Cloud",    "PrincessYell_Relief"};

// Appending in storage order makes Hire hand out record 0 first. A fresh record's state is already
// kKnightFree, matching the list it goes on, and MoveTo relies on that match.
CPrincessKnightSet::CPrincessKnightSet(PrincessKnightLinks* links)
    : links_(links != nullptr ? links : &DefaultKnightLinks()) {
  for (PrincessKnight& knight : knights_) {
    knight = PrincessKnight{};
    knight.sprite.direction = {1.0f, 0.0f};
    knight.sprite.facing = {1.0f, 0.0f};
    lists_[kKnightFree].Append(&knight);
  }
  // Row 0 is a valid row, so the zeroes from the member initializer would not read as missing; -1
  // does until LoadParam looks the names up.
  std::fill(std::begin(yellRows_), std::end(yellRows_), -1);
  EnterPrincessRegistry(&PrincessRegistry::knights, this);
}

CPrincessKnightSet::~CPrincessKnightSet() {
  LeavePrincessRegistry(&PrincessRegistry::knights, this);
}

// Null brings back the shared defaults, so links_ can be used unchecked everywhere. The set does
// not own the object: it must outlive the set or be replaced here first.
void CPrincessKnightSet::SetLinks(PrincessKnightLinks* links) {
  links_ = links != nullptr ? links : &DefaultKnightLinks();
}

// The counters are cleared before the Hire at the end, because knights hired at once go through
// Join and are counted in joinedCount.
void CPrincessKnightSet::LoadParam() {
  lostCount = 0;
  joinedCount = 0;
  shoesLevel = 0;
  for (int flag = 5; flag <= 9; ++flag) shoesLevel += links_->EventFlag(flag) ? 1 : 0;

  // ReadBalance leaves its target alone when a row is missing, so going back to the defaults first
  // keeps an earlier stage's values from staying on.
  params_ = Params{};
  char shoes[16];
  // Hard mode uses a second block of rows ten higher: three of the flags set give Shoes03 normally
  // and Shoes13 in hard mode.
  std::snprintf(shoes, sizeof shoes, "Shoes%02u", static_cast<unsigned>((links_->HardMode() ? 10 : 0) + shoesLevel));
  links_->ReadBalance(shoes, params_.shoes, princessbalance::kValues);
  links_->ReadBalance("Knight", params_.knight, princessbalance::kValues);
  links_->ReadBalance("KnightInert", params_.inert, princessbalance::kValues);
  links_->ReadBalance("KnightSlow", params_.slow, princessbalance::kValues);
  knightPool = links_->KnightSupply();
  links_->ReadBalance("KnightSupply", params_.supply, princessbalance::kValues);
  // A negative pool or supply hires nobody rather than adding to the pool.
  const int32_t firstHire = std::max<int32_t>(0, std::min(Whole(params_.supply[1]), knightPool));
  // The first relief becomes due after one whole batch of losses, 30 with the default supply
  // values.
  reliefThreshold = params_.BatchSize();
  links_->ReadBalance("Charisma", params_.charisma, princessbalance::kValues);
  charismaGauge = 0.0f;
  immortal = false;
  links_->ReadBalance("Yell", params_.yell, princessbalance::kValues);
  for (int i = 0; i < kYellRows; ++i) yellRows_[i] = links_->FindYellRow(kYellRowNames[i]);

  ShuffleMartyrLines(yellRows_[kYellMartyr]);
  Hire(firstHire, true);
  knightPool -= firstHire;
}

// The state doubles as the index of the list holding the knight, so the unlink must come before
// the state changes. The links are rewritten here, so a loop that is following next must not call
// this on its current knight.
void CPrincessKnightSet::MoveTo(PrincessKnight* knight, KnightList list) {
  lists_[knight->state].Unlink(knight);
  knight->state = list;
  lists_[list].Append(knight);
}

// Puts the knight 16 to 143 pixels beyond the view edge opposite to the direction of travel. The
// other coordinate is a world position, not relative to the camera: the factors map the draw of 0
// to 16383 onto 0 to just under 270 for y, or just under 480 for x.
void CPrincessKnightSet::PlaceBehind(PrincessKnight* knight) {
  const Vec2 centre = links_->CameraCentre();
  const float r = static_cast<float>(compat::rand() % 16384);
  const float e = static_cast<float>(compat::rand() % 128);
  PrincessSprite& s = knight->sprite;
  switch (links_->StageDirection()) {
    case 1:
      s.y = r * 0.0164794921875f;
      s.x = centre.x + kHalfViewX + 16.0f + e;
      s.facing = {-1.0f, 0.0f};
      break;
    case 2:
      s.x = r * 0.029296875f;
      s.y = centre.y - kHalfViewY - 16.0f - e;
      s.facing = {0.0f, 1.0f};
      break;
    case 3:
      s.x = r * 0.029296875f;
      s.y = centre.y + kHalfViewY + 16.0f + e;
      s.facing = {0.0f, -1.0f};
      break;
    default:
      s.y = r * 0.0164794921875f;
      s.x = centre.x - kHalfViewX - 16.0f - e;
      s.facing = {1.0f, 0.0f};
      break;
  }
}

void CPrincessKnightSet::Join(PrincessKnight* knight) {
  // Read before MoveTo, which adds this knight to the count. With four knights in slots 0 to 3 the
  // newcomer takes slot 4, so the occupied slots must stay packed from 0.
  const int slot = FormationCount();
  if (slot < kKnights) slots_[slot] = knight;
  MoveTo(knight, kKnightInFormation);
  ++joinedCount;
}

int CPrincessKnightSet::Hire(int n, bool atOnce) {
  // The cap counts knights in formation, not those still marching: with 95 in formation a request
  // for 30 becomes 5. A result of zero or less skips the loop and gives 0.
  n = std::min(n, kMaxFormation - FormationCount());
  int hired = 0;
  for (; hired < n; ++hired) {
    // The head of the free list is a new record on each pass because Join or MoveTo takes the
    // previous one off.
    PrincessKnight* knight = lists_[kKnightFree].oldest;
    if (knight == nullptr) break;
    const float r = params_.HalfBox();
    PrincessSprite& s = knight->sprite;
    // The record may have fallen earlier, so the whole sprite is reset; PlaceBehind has to come
    // after this or its position would be wiped.
    s = PrincessSprite{};
    s.box = {-r, -r, r, r};
    s.src = {192.0f, 0.0f, 32.0f, 32.0f};
    s.offset = {-16.0f, -24.0f};
    s.direction = {1.0f, 0.0f};
    s.textureId = kTexture;
    s.scale = 2.0f;
    s.visible = 1;
    s.animKind = kAnimWalk4;
    s.flags &= static_cast<uint8_t>(~SpriteObject::kOutline);
    // A random starting frame keeps knights hired together from stepping in unison.
    s.animFrame = static_cast<uint8_t>(compat::rand() % 4);
    knight->sweepMask = links_->PrincessSweepMask();
    knight->hopSpeed = 0.0f;
    knight->spin = 0.0f;
    knight->fling = {};
    knight->inertia = 0.0f;
    knight->yellText = nullptr;
    knight->yellFrames = 0;
    knight->yellStyle = 0;
    PlaceBehind(knight);
    if (atOnce) {
      s.animInterval = 6 + compat::rand() % 4;
      Join(knight);
    } else {
      // Marching knights share one fixed interval; UpdateArriving draws a value from 6 to 9 when
      // they reach the formation, the same range as for knights hired at once.
      s.animInterval = 4;
      MoveTo(knight, kKnightArriving);
    }
  }
  ArrangeFormation(atOnce);
  return hired;
}

bool CPrincessKnightSet::Vertical() const {
  const int d = links_->StageDirection();
  return d == 2 || d == 3;
}

RectF CPrincessKnightSet::KnightBox(const PrincessKnight& knight) const {
  const float r = params_.HalfBox();
  return {knight.sprite.x - r, knight.sprite.y - r, knight.sprite.x + r, knight.sprite.y + r};
}

bool CPrincessKnightSet::AtLiberty() const {
  return links_->PrincessFree() && links_->ScriptsDone() && !links_->FeatureMoving();
}

// The loop follows next, so a step must not move its knight to another list; the caller does that
// afterwards from collected_. Both uses share that buffer, so one result must be used up before
// the next call. It has an entry per record and cannot overflow.
int CPrincessKnightSet::Collect(KnightList list, bool (CPrincessKnightSet::*step)(PrincessKnight*)) {
  int n = 0;
  for (PrincessKnight* k = lists_[list].oldest; k != nullptr; k = k->next) {
    if ((this->*step)(k)) {
      collected_[n++] = k;
    } else {
      links_->StepAnime(k->sprite);
    }
  }
  return n;
}

// Arrivals join before the formation loop, so a knight that reaches the box is moved as a
// formation member in the same frame.
void CPrincessKnightSet::Update() {
  // Arrivals join at the back of the formation, the last to arrive first.
  const int arrived = Collect(kKnightArriving, &CPrincessKnightSet::UpdateArriving);
  for (int i = arrived - 1; i >= 0; --i) Join(collected_[i]);
  if (arrived > 0) ArrangeFormation(false);

  // Restarted from the princess's hit box only after the arrivals have used last frame's box;
  // UpdateInFormation then widens it knight by knight.
  formationBox_ = links_->PrincessHitBox();
  for (PrincessKnight* k = lists_[kKnightInFormation].oldest; k != nullptr; k = k->next) {
    CountDownYell(k);
    UpdateInFormation(k);
    links_->StepAnime(k->sprite);
  }

  const int gone = Collect(kKnightFallen, &CPrincessKnightSet::UpdateFallen);
  for (int i = 0; i < gone; ++i) MoveTo(collected_[i], kKnightFree);

  // Liberty is asked for again before each group, so a change caused by one is seen by the next. A
  // batch sent here also makes its first advance in this frame.
  if (AtLiberty()) DispatchRelief();
  if (AtLiberty()) MoveReliefs();
  if (AtLiberty()) {
    DrainCharisma();
    MoodYell();
    SightingYells();
  }
}

// Sends at most one batch per call. With a batch of 30, 65 losses at once send one now and raise
// the threshold to 60, then another on the next call, raising it to 90. When the relief array is
// full the threshold stays put, so the batch is still due later.
void CPrincessKnightSet::DispatchRelief() {
  if (lostCount < reliefThreshold) return;
  const int32_t batch = params_.BatchSize();
  // A batch size below 1 would send a batch every frame without moving the threshold.
  if (batch < 1 || reliefCount_ >= kReliefs) return;
  const int32_t room = std::max(0, kMaxFormation - FormationCount());
  // The smallest limit wins: batch 30, pool 12 and room 40 send 12. The pool pays at dispatch, so
  // two batches under way cannot claim the same knights. The room limit of 100 also keeps the
  // number within the uint8_t count.
  const int32_t n = std::max(0, std::min({batch, knightPool, room}));
  knightPool -= n;
  reliefs_[reliefCount_++] = KnightRelief{static_cast<uint8_t>(n), 0.0f, 0.0f};
  reliefThreshold += batch;
}

// A batch starts at the beginning of the scroll and chases the camera. Covered is how far the
// camera centre is from that start, measured from the right or bottom edge when the stage runs
// toward negative x or y. With left at 240 and the centre at 1240 a batch must cover 1000, and
// more if the camera moves on.
void CPrincessKnightSet::MoveReliefs() {
  const Vec2 c = links_->CameraCentre();
  const RectF range = links_->ScrollRange();
  float covered = 0.0f;
  float length = 0.0f;
  switch (links_->StageDirection()) {
    case 1: covered = range.right - c.x, length = range.right - range.left; break;
    case 2: covered = c.y - range.top, length = range.bottom - range.top; break;
    case 3: covered = range.bottom - c.y, length = range.bottom - range.top; break;
    default: covered = c.x - range.left, length = range.right - range.left; break;
  }
  // Compacts the array in place. Kept never passes i, so a write cannot overwrite a batch that is
  // still to be read, and the order is preserved.
  int kept = 0;
  for (int i = 0; i < reliefCount_; ++i) {
    KnightRelief relief = reliefs_[i];
    relief.progress += params_.shoes[0];
    // A zero length takes the product, which gives 0 instead of dividing by zero.
    relief.ratio = length > 0.0f ? relief.progress / length : relief.progress * length;
    if (relief.progress >= covered) {
      Hire(relief.count, false);
      continue;
    }
    // Within yell[6] of the camera, 500 pixels by default, each frame rolls for a relief yell
    // until the batch arrives.
    if (relief.progress >= covered - params_.yell[6] && RollYell()) Yell(yellRows_[kYellRelief], 0);
    reliefs_[kept++] = relief;
  }
  reliefCount_ = kept;
}

void CPrincessKnightSet::Hop(PrincessKnight* knight) const {
  // A height above zero is what marks a knight as airborne; from exactly zero KnightFallBack would
  // do nothing and the hop would never start.
  knight->sprite.height = kKnightHopStart;
  knight->hopSpeed = kKnightHopSpeed;
}

// In the air the knight falls back; true while it was in the air.
static bool KnightFallBack(PrincessKnight* knight) {
  // Speed drops before it is applied, so a hop from 0.1 at speed 5 first rises 4.5, peaks near
  // 22.6 and is back at zero on the twentieth call. That landing call still returns true, so a new
  // hop can start on the following frame at the earliest.
  if (!(knight->sprite.height > 0.0f)) return false;
  knight->hopSpeed -= kKnightGravity;
  knight->sprite.height += knight->hopSpeed;
  if (knight->sprite.height <= 0.0f) knight->sprite.height = 0.0f;
  return true;
}

bool CPrincessKnightSet::UpdateArriving(PrincessKnight* knight) {
  PrincessSprite& s = knight->sprite;
  const Vec2 princess = links_->PrincessPosition();
  Vec2 target{s.x, s.y};
  // Aims at the far edge of the box, past the princess, so the path crosses the formation instead
  // of ending at its rim. With the knight at x -50, her at 240 and a box from 200 to 280, the
  // target is 280. An axis on which they are level keeps the knight's own coordinate.
  if (princess.x > s.x) target.x = formationBox_.right;
  else if (princess.x < s.x) target.x = formationBox_.left;
  if (princess.y > s.y) target.y = formationBox_.bottom;
  else if (princess.y < s.y) target.y = formationBox_.top;
  Vec2 direction;
  SetVec2Normalized(&direction, target.x - s.x, target.y - s.y, true);
  // The scroll is added to the walking step so that marching knights are carried along with the
  // view.
  const Vec2 scroll = links_->ScrollStep();
  s.x += direction.x * params_.WalkSpeed() + scroll.x;
  s.y += direction.y * params_.WalkSpeed() + scroll.y;

  // A blocked knight is not pushed back; it hops and keeps walking. The fall runs first, so the
  // map is swept only for a knight on the ground.
  if (!KnightFallBack(knight) && links_->SweepBlocked({s.x, s.y}, s.box, knight->sweepMask)) Hop(knight);

  const RectF box = KnightBox(*knight);
  const RectF& f = formationBox_;
  // The comparisons are strict, so boxes that merely share an edge do not count as having met.
  if (box.left < f.right && f.left < box.right && box.top < f.bottom && f.top < box.bottom) {
    s.animInterval = 6 + compat::rand() % 4;
    return true;
  }
  EmitDust(knight);
  return false;
}

void CPrincessKnightSet::UpdateInFormation(PrincessKnight* knight) {
  PrincessSprite& s = knight->sprite;
  const Vec2 here{s.x, s.y};
  const Vec2 point = SlotPoint(*knight);
  Vec2 v = links_->ClampByGate(here, {point.x - s.x, point.y - s.y});
  // Covers a fixed share of the remaining way, so followers ease in: at inertia 0.75 a slot 40
  // pixels off gives a step of 10, then 7.5 if the slot stays still.
  Vec2 step{v.x * (1.0f - knight->inertia), v.y * (1.0f - knight->inertia)};
  // Slots 0 and 1 take the princess's height while grounded, and their step is not clamped by the
  // gate a second time as the other grounded knights' is.
  const bool lead = knight == slots_[0] || knight == slots_[1];
  if (!(s.height > 0.0f)) {
    if (lead) {
      s.height = links_->PrincessHeight();
    } else {
      step = links_->ClampByGate(here, step);
    }
  }
  s.x += step.x;
  s.y += step.y;

  const float along = Vertical() ? step.y : step.x;
  const float lengthSq = step.x * step.x + step.y * step.y;
  // Facing follows the stage's axis alone. Beyond half a pixel the sign of the step decides; a
  // nearly still knight gets zero, which also stops its dust. In between the old side is kept to
  // avoid flicker: a step of 0.2 along and 0.4 across has squared length 0.2, above the still
  // limit, so the facing holds.
  float facing = 0.0f;
  if (along > 0.5f) facing = 1.0f;
  else if (along < -0.5f) facing = -1.0f;
  else if (lengthSq < kKnightStillSq) facing = 0.0f;
  else facing = s.facingCode == (Vertical() ? PrincessSprite::kFaceDown : PrincessSprite::kFaceRight) ? 1.0f : -1.0f;
  s.facing = Vertical() ? Vec2{0.0f, facing} : Vec2{facing, 0.0f};

  if (!KnightFallBack(knight)) {
    bool hop = links_->TerrainFreeCount() != 0 && (links_->TerrainBitAt(s.x, s.y) & kKnightHopTerrain) != 0;
    // The sweep is made only in the last 300 of the scroll. There a blocked knight hops if it is
    // still moving, and an unblocked one if its slot is over 100 pixels away: 80 and 70 off give
    // 11300 against 10000, so it hops.
    if (!hop && links_->RemainingScroll() <= kKnightNearEnd) {
      const bool blocked = links_->SweepBlocked({s.x, s.y}, s.box, knight->sweepMask);
      const float dx = point.x - s.x;
      const float dy = point.y - s.y;
      hop = blocked ? lengthSq >= kKnightStillSq : dx * dx + dy * dy > kKnightFarFromSlot * kKnightFarFromSlot;
    }
    if (hop) Hop(knight);
  }

  const RectF box = KnightBox(*knight);
  formationBox_.left = std::min(formationBox_.left, box.left);
  formationBox_.top = std::min(formationBox_.top, box.top);
  formationBox_.right = std::max(formationBox_.right, box.right);
  formationBox_.bottom = std::max(formationBox_.bottom, box.bottom);
  EmitDust(knight);
}

// Drifts by its fling plus the scroll and turns 0.03 radians a frame, the sign depending on the
// sideways fling. True once it is beyond the view by the margin, when Update returns the record to
// the free list.
bool CPrincessKnightSet::UpdateFallen(PrincessKnight* knight) {
  PrincessSprite& s = knight->sprite;
  const Vec2 scroll = links_->ScrollStep();
  s.x += knight->fling.x + scroll.x;
  s.y += knight->fling.y + scroll.y;
  knight->spin += knight->fling.x < 0.0f ? kKnightFallSpin : -kKnightFallSpin;
  return princessgeometry::IsOutsideView(links_->MapView(), {s.x, s.y}, s.height, kKnightViewMargin);
}

// The switch compares the whole value, so exactly one bit must be set; a combination leaves the
// factor at 1. The two effects multiply: with the defaults, bit 3 and two knights give 0.7 times
// 0.85, or 0.595. An empty formation and one of five or more are not slowed by numbers.
float CPrincessKnightSet::GetTerrainSpeed(uint32_t terrainBit) const {
  float factor = 1.0f;
  if (links_->TerrainFreeCount() <= 0) {
    switch (terrainBit) {
      case 1u << 3: factor = params_.shoes[1]; break;
      case 1u << 6: factor = params_.shoes[5]; break;
      case 1u << 8: factor = params_.shoes[4]; break;
      case 1u << 13: factor = params_.shoes[2]; break;
      default: break;
    }
  }
  const int32_t n = FormationCount();
  if (n >= 1 && n <= 4) factor *= params_.slow[n - 1];
  return factor;
}

void CPrincessKnightSet::EmitDust(PrincessKnight* knight) {
  const PrincessSprite& s = knight->sprite;
  // Lets dust through only at the start of a walking cycle, and not for a knight whose facing is
  // zero.
  if (s.animFrame != 0 || s.animCounter != 0 || (s.facing.x == 0.0f && s.facing.y == 0.0f)) return;
  // One accumulator serves all knights. A rate of 0.25 makes one puff in every four qualifying
  // steps; a call makes one puff at most and carries the rest over.
  dust_ += params_.knight[7];
  if (dust_ < 1.0f) return;
  dust_ -= 1.0f;
  if (links_->PrincessInCharismaMode()) {
    // Drawn into named values because the order in which function arguments are evaluated is not
    // fixed; this keeps the random sequence the same. Sideways offsets come out at -5 to 5.
    const float a = static_cast<float>(compat::rand() % 11), b = static_cast<float>(compat::rand() % 11);
    const float c = static_cast<float>(compat::rand() % 11), d = static_cast<float>(compat::rand() % 11);
    const float e = static_cast<float>(compat::rand() % 11), f = static_cast<float>(compat::rand() % 11);
    links_->Emit(116, 3, {s.x + a - 5.0f, s.y + b}, 10000.0f, 2.0f, 2.0f);
    links_->Emit(116, 3, {s.x + c - 5.0f, s.y - d}, 10000.0f, 2.0f, 2.0f);
    links_->Emit(112, 3, {s.x + e - 5.0f, s.y - f}, 10000.0f, 5.0f, 5.0f);
    return;
  }
  const Vec2 at{s.x, s.y};
  switch (links_->TerrainBitAt(s.x, s.y)) {
    case 1u << 2: links_->Emit(115, 4, at, 0.0f, 3.0f, 0.1f); break;
    case 1u << 3: links_->Emit(114, 4, at, 0.0f, 3.0f, 0.1f); break;
    case 1u << 8:
      links_->Emit(14, 4, at, 0.0f, 3.0f, 0.1f);
      links_->Emit(132, 4, at, 0.0f, 3.0f, 0.1f);
      links_->Emit(121, 4, at, 0.0f, 1.0f, 0.1f);
      break;
    default: links_->Emit(114, 2, at, -500.0f, 3.0f, 0.1f); break;
  }
}

// The two lead slots are skipped, balloons included. Fallen knights come last, after the
// formation. Rotation and pivot are put back at the end for the packet's next user, while scaleY
// stays at 2.
void CPrincessKnightSet::Draw(DrawPacket* packet, CDrawMgr* manager) {
  if (packet == nullptr || manager == nullptr) return;
  packet->scaleY = 2.0f;
  const float rotation = packet->rotation;
  const float pivotX = packet->pivotX;
  const float pivotY = packet->pivotY;
  for (PrincessKnight* k = lists_[kKnightArriving].oldest; k != nullptr; k = k->next) {
    SpriteObject::Draw(nullptr, manager, &k->sprite, packet);
  }
  for (PrincessKnight* k = lists_[kKnightInFormation].oldest; k != nullptr; k = k->next) {
    if (k == slots_[0] || k == slots_[1]) continue;
    SpriteObject::Draw(nullptr, manager, &k->sprite, packet);
    DrawYell(*k, packet, manager);
  }
  for (PrincessKnight* k = lists_[kKnightFallen].oldest; k != nullptr; k = k->next) {
    // The sprite's turn is its direction vector; a fallen knight's is its spin.
    k->sprite.direction = {std::cos(k->spin), std::sin(k->spin)};
    SpriteObject::Draw(nullptr, manager, &k->sprite, packet);
    DrawYell(*k, packet, manager);
  }
  packet->rotation = rotation;
  packet->pivotX = pivotX;
  packet->pivotY = pivotY;
}

void CPrincessKnightSet::DrawDebugBoxes(DrawPacket* packet, CDrawMgr* manager, float height) {
  if (packet == nullptr || manager == nullptr) return;
  packet->SetColour(kKnightBoxFill);
  // The formation box is already in world coordinates and gets no offset; the knights' own boxes
  // are relative, so their positions are passed along.
  DrawPacket::EntryRect(formationBox_, packet, {}, manager, height);
  packet->SetColour(kKnightBoxOutline);
  for (PrincessKnight* k = lists_[kKnightInFormation].oldest; k != nullptr; k = k->next) {
    DrawPacket::EntryRect(k->sprite.box, packet, {k->sprite.x, k->sprite.y}, manager, height);
  }
}
