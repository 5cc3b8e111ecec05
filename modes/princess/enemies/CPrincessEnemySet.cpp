// CPrincessEnemySet: the enemy pool's lists, spawning and initialisation from the unit table, the per-frame pass, area damage and drawing.
#include "modes/princess/enemies/CPrincessEnemySet.h"

#include <algorithm>
#include <cmath>

#include "compat/win32/Random.h"
#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sprites/PrincessObjectLists.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"

namespace {

// Change per frame of a unit in the default blow-away: after 10 frames it is 90 units to the side
// and 60 higher, before the scroll is added.
constexpr float kEnemyBlowAwayStep = 9.0f;
constexpr float kEnemyBlowAwayRise = 6.0f;
constexpr float kEnemyBlowAwayTurn = 0.5f;  // radians per frame

// The fallback when no links are given, built on first use and shared by every set that has none
// of its own.
PrincessEnemyLinks& DefaultEnemyLinks() {
  static PrincessEnemyLinks links;
  return links;
}

// A table value in the 16-bit range; values out of it (or no number) are
// cut to its ends, not left to the conversion.
int16_t EnemyTruncToInt16(float value) {
  // The negated comparison also catches a value that is no number, which becomes 0, while -40000
  // becomes -32768.
  if (!(value > -32768.0f)) return value != value ? 0 : -32768;
  // Converting a float outside the target's range is undefined in C++, so 40000 is cut to 32767
  // before the cast. Values in range lose their fraction: 12.9 gives 12.
  if (value >= 32767.0f) return 32767;
  return static_cast<int16_t>(value);
}

// Keeps the low 16 bits without clamping: -1 becomes 65535, and callers that cast the result to
// int16_t get -1 back.
uint16_t EnemyLow16(const UnitRecord& record, const UnitField& field) {
  return static_cast<uint16_t>(UnitInt(record, field));
}

// The marker of an edge class 1-4: sheet cell, offset, and where on the
// screen it stands for a unit at the position.
struct EnemyEdgeMarker {
  float u, v;
  float offsetX, offsetY;
};
// Indexed by edge class minus 1, so the rows must stay in the order of ClassifyEdge's results.
constexpr EnemyEdgeMarker kEnemyEdgeMarkers[4] = {
    {128.0f, 224.0f, 0.0f, -16.0f},    // left
    {160.0f, 192.0f, -32.0f, -16.0f},  // right
    {128.0f, 192.0f, -16.0f, 0.0f},    // above
    {160.0f, 224.0f, -16.0f, -32.0f},  // below
};

}  // namespace

// ---- the links' defaults ----

const UnitRecord* PrincessEnemyLinks::FindUnit(int32_t unitId) const {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr) return nullptr;
  // The map's table takes precedence. An id missing from it is not looked up in the root's table,
  // which serves only when the map or its table is absent.
  if (root->registry.map != nullptr && root->registry.map->UnitTable() != nullptr) {
    return root->registry.map->UnitTable()->FindUnit(unitId);
  }
  return root->unitTable != nullptr ? root->unitTable->FindUnit(unitId) : nullptr;
}

// Turns an angle in hundredths of a degree, given relative to the scroll direction, into a
// direction vector. With kRight an angle of 0 becomes 18000, which is 180 degrees, and on the
// return trip it stays 0. The two trips differ by half a turn in each of the four directions.
Vec2 PrincessDirectionFromAngle(int32_t hundredths) {
  const PrincessMapView* map = GetPrincessMapView();
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  int32_t direction = map != nullptr ? map->ScrollDirection() : 0;
  // The current stage's direction overrides the map view's, which counts only when there is no
  // root or no stage.
  if (root != nullptr && root->currentStage != nullptr) direction = root->currentStage->scrollDirection;
  const bool reversed = map != nullptr && map->OnReturnTrip();
  // 64 bits, so that adding up to 18000 to a table value near the 32-bit limit cannot overflow.
  int64_t angle = hundredths;
  switch (direction) {
    case PRINCESS_MAPSETTING::kRight: angle += reversed ? 0 : 18000; break;
    case PRINCESS_MAPSETTING::kLeft: angle += reversed ? 18000 : 0; break;
    case PRINCESS_MAPSETTING::kDown: angle += reversed ? 9000 : -9000; break;
    case PRINCESS_MAPSETTING::kUp: angle += reversed ? -9000 : 9000; break;
    default: break;
  }
  return princessgeometry::DirFromAngle(static_cast<float>(angle) * kPrincessHundredthDegree);
}

// ---- construction ----

CPrincessEnemySet::CPrincessEnemySet(PrincessEnemyLinks* links)
    : links_(links != nullptr ? links : &DefaultEnemyLinks()) {
  // The whole pool starts on the free list. From then on a unit is on one list at a time and
  // unit.list names it, so spawning only relinks units and allocates none.
  for (PrincessEnemyUnit& unit : units_) {
    unit = PrincessEnemyUnit{};
    unit.list = kFree;
    lists_[kFree].Append(&unit);
  }
  // Each list pass below queues a unit at most once before ApplyMoves empties the queue, so kUnits
  // entries are enough for them.
  moves_.reserve(kUnits);
  UseBuiltInBehaviours();
  EnterPrincessRegistry(&PrincessRegistry::enemies, this);
  SetPrincessEnemySpawnPort(this);
}

CPrincessEnemySet::~CPrincessEnemySet() {
  // Undoes the constructor's two registrations, in reverse order.
  ClearPrincessEnemySpawnPort(this);
  LeavePrincessRegistry(&PrincessRegistry::enemies, this);
}

void CPrincessEnemySet::SetLinks(PrincessEnemyLinks* links) {
  // Null brings back the defaults, so links_ is never null and the other methods use it unchecked.
  links_ = links != nullptr ? links : &DefaultEnemyLinks();
}

void CPrincessEnemySet::SetBehaviour(int32_t aiKind, PrincessEnemyBehaviour behaviour) {
  // A kind out of range is ignored. A null behaviour may be stored, as UpdateAI tests for it
  // before the call.
  if (aiKind >= 0 && aiKind < kBehaviourKinds) behaviours_[static_cast<size_t>(aiKind)] = behaviour;
}

PrincessEnemyBehaviour CPrincessEnemySet::Behaviour(int32_t aiKind) const {
  return aiKind >= 0 && aiKind < kBehaviourKinds ? behaviours_[static_cast<size_t>(aiKind)] : nullptr;
}

void CPrincessEnemySet::LoadParam() {
  // Starts again from the defaults and seeds the arrays with them, so a value that Read leaves
  // alone keeps its default and nothing survives from an earlier load.
  tuning_ = PrincessEnemyTuning{};
  // The row's first value is not the set's.
  float enemy[7] = {0.0f,
                    tuning_.knockBackSpeed,
                    tuning_.knockBackDecay,
                    tuning_.knockBackStop,
                    tuning_.lurkDistance,
                    static_cast<float>(tuning_.dashTime),
                    tuning_.brittleFactor};
  princessbalance::Read("Enemy", enemy, 7);
  tuning_.knockBackSpeed = enemy[1];
  tuning_.knockBackDecay = enemy[2];
  tuning_.knockBackStop = enemy[3];
  tuning_.lurkDistance = enemy[4];
  // The time travels through the float array with the other values, so it is cut back to 16 bits
  // here.
  tuning_.dashTime = EnemyTruncToInt16(enemy[5]);
  tuning_.brittleFactor = enemy[6];
  // Only the fifth value of this row is used. The four zeros before it just hold the places.
  float ui[5] = {0.0f, 0.0f, 0.0f, 0.0f, tuning_.edgeMargin};
  princessbalance::Read("InGameUI2", ui, 5);
  tuning_.edgeMargin = ui[4];
}

// ---- units ----

PrincessEnemyUnit* CPrincessEnemySet::TakeFree() { return lists_[kFree].oldest; }

// Relinks the unit at once, which changes its next pointer. Code that is walking a list must use
// QueueMove instead.
void CPrincessEnemySet::MoveTo(PrincessEnemyUnit* unit, int32_t target) { MovePrincessObject(lists_, unit, target); }

// Clears everything a former user of the unit left behind, but carries the list links and list
// number across the assignment. Without them the list the unit is on would be cut at this point.
void CPrincessEnemySet::ResetUnit(PrincessEnemyUnit& unit) {
  PrincessEnemyUnit* prev = unit.prev;
  PrincessEnemyUnit* next = unit.next;
  const int32_t list = unit.list;
  unit = PrincessEnemyUnit{};
  unit.prev = prev;
  unit.next = next;
  unit.list = list;
  SetupPrincessSprite(&unit.sprite, nullptr, true);
  unit.moveDirection = PrincessDirectionFromAngle(0);
  // Cosine and sine of 0: no turn.
  unit.spinRotation = {1.0f, 0.0f};
  unit.aim = unit.moveDirection;
}

bool PrincessEnemyUnit::Visible() const { return hiddenTimer == 0 && !CPrincessEnemySet::IsSpriteFarOffScreen(*this); }

void CPrincessEnemySet::RearmVisibleTimer(PrincessEnemyUnit& unit) {
  unit.visibleTimer = static_cast<int16_t>(
      princessgeometry::RearmedCountdown(unit.hideLength, unit.visibleMinimum, unit.visibleMaximum));
}

// Fills a unit from its table record. It does not change the unit's list, and callers move it to
// kWaiting afterwards.
void CPrincessEnemySet::InitUnit(PrincessEnemyUnit& unit, const UnitRecord& record) {
  namespace f = princessunit;
  // Must come first, since it clears the sprite and every field set below.
  ResetUnit(unit);
  SetupPrincessSprite(&unit.sprite, &record, false);
  unit.shotUnitId = static_cast<int16_t>(EnemyLow16(record, f::kShotUnitId));
  unit.burstSize = EnemyLow16(record, f::kBurstSize);
  unit.burstInterval = EnemyLow16(record, f::kBurstInterval);
  unit.knockBackStrength = static_cast<int16_t>(EnemyLow16(record, f::kKnockBackStrength));
  unit.allowance = EnemyLow16(record, f::kKnightAllowance);
  unit.hitPoints = static_cast<int16_t>(EnemyLow16(record, f::kHitPoints));
  unit.warningLevel = UnitInt(record, f::kWarningLevel);
  unit.reversalPeriod = EnemyLow16(record, f::kReversalPeriod);
  unit.speed = UnitFloat(record, f::kSpeed);
  unit.gold = EnemyLow16(record, f::kGoldDropped);
  unit.moveDirection = PrincessDirectionFromAngle(UnitInt(record, f::kMoveDirection));
  const float spin = static_cast<float>(UnitInt(record, f::kSpinRotation)) * kPrincessHundredthDegree;
  // Kept as cosine and sine, so that turning by it needs no trigonometry: 9000 hundredths give
  // about (0, 1).
  unit.spinRotation = {std::cos(spin), std::sin(spin)};
  unit.aiKind = UnitInt(record, f::kAiKind);
  unit.attackKind = UnitInt(record, f::kAttackKind);
  unit.noticeRange = static_cast<float>(UnitInt(record, f::kNoticeRange));
  unit.innerRadius = static_cast<float>(UnitInt(record, f::kInnerRadius));
  const float remains = UnitFloat(record, f::kRemainsUnitId);
  // Zero, negative and non-numeric values all fail the comparison and select the default remains.
  unit.remainsUnitId = remains > 0.0f ? static_cast<uint16_t>(EnemyTruncToInt16(remains))
                                      : PrincessEnemyUnit::kDefaultRemainsUnit;
  unit.reloadMaximum = EnemyLow16(record, f::kReloadMaximum);
  unit.reloadMinimum = EnemyLow16(record, f::kReloadMinimum);
  unit.extraDropId = EnemyLow16(record, f::kExtraDropId);
  unit.visibleMinimum = EnemyLow16(record, f::kVisibleMinimum);
  unit.visibleMaximum = EnemyLow16(record, f::kVisibleMaximum);
  unit.hideLength = EnemyLow16(record, f::kHideLength);
  unit.moveTime = EnemyLow16(record, f::kMoveTime);
  unit.standTime = EnemyLow16(record, f::kStandTime);
  unit.homingRate = UnitFloat(record, f::kHomingRate);
  // A negative reward counts as 0, and one above 32767 is cut to that.
  unit.reward = std::max<int16_t>(0, EnemyTruncToInt16(UnitFloat(record, f::kReward)));
  // The extra data is optional, and without it script and sound keep their reset values. The unit
  // gets only the bare script pointer and does not own it, so the record's extra data must outlive
  // its use.
  if (const CExtraObjParamStatic4OujoZemra* extra = PrincessUnitExtra(record)) {
    unit.script = extra->script.get();
    unit.defeatSound = extra->nameText;
  }
  unit.scriptState = PrincessAmlState{};
  // Below the maximum means the maximum is at least 1, so the modulo is safe.
  unit.shotTimer = unit.reloadMinimum < unit.reloadMaximum
                       ? static_cast<int16_t>(compat::rand() % unit.reloadMaximum)
                       : int16_t{0};
  RearmVisibleTimer(unit);
  if (unit.aiKind == 4) unit.flags |= PrincessEnemyUnit::kCarried;
}

// Null when the pool is exhausted or the id is unknown. Placing the unit is left to the caller,
// unlike in the two other spawn methods.
PrincessEnemyUnit* CPrincessEnemySet::SpawnById(int32_t unitId) {
  PrincessEnemyUnit* unit = TakeFree();
  if (unit == nullptr) return nullptr;
  const UnitRecord* record = links_->FindUnit(unitId);
  // TakeFree only looks at the free list's oldest unit without unlinking it, so nothing has to be
  // given back here.
  if (record == nullptr) return nullptr;
  InitUnit(*unit, *record);
  MoveTo(unit, kWaiting);
  return unit;
}

// Makes a unit from a finished sprite instead of a table record, so its other fields keep
// ResetUnit's values until the caller sets them.
PrincessEnemyUnit* CPrincessEnemySet::SpawnCopy(const PrincessSprite& templateSprite, const Vec2& position) {
  PrincessEnemyUnit* unit = TakeFree();
  if (unit == nullptr) return nullptr;
  ResetUnit(*unit);
  unit->sprite = templateSprite;
  MoveTo(unit, kWaiting);
  // Written after the sprite copy, which would otherwise overwrite the position with the
  // template's.
  unit->sprite.x = position.x;
  unit->sprite.y = position.y;
  return unit;
}

bool CPrincessEnemySet::SpawnEnemy(const UnitRecord& record, const Vec2& at) {
  PrincessEnemyUnit* unit = TakeFree();
  if (unit == nullptr) return false;
  InitUnit(*unit, record);
  MoveTo(unit, kWaiting);
  unit->sprite.x = at.x;
  unit->sprite.y = at.y;
  return true;
}

Vec2 CPrincessEnemySet::HeadingOfAngle(int32_t hundredths) const { return PrincessDirectionFromAngle(hundredths); }

PrincessEnemyUnit* CPrincessEnemySet::UnitOfGroupLink(const PrincessGroupLink* link) {
  if (link == nullptr) return nullptr;
  // Finds the owner by comparing addresses, so a link that is not part of this pool gives null.
  for (PrincessEnemyUnit& unit : units_) {
    if (&unit.groupLink == link) return &unit;
  }
  return nullptr;
}

void CPrincessEnemySet::LeaveGroup(PrincessEnemyUnit& unit) {
  CPrincessGroupSet::Leave(&unit.groupLink, unit.Position());
}

// The unit's own handler comes before the feature callback, and only one of them runs. The meaning
// of the result depends on the phase: let the unit in (enter), finished (frame) or death over
// (death). The ran flag tells an answer of false from nobody having answered.
bool CPrincessEnemySet::RunHandler(CPrincessEnemySet* set, PrincessEnemyUnit& unit, int phase, bool* ran) {
  *ran = true;
  if (unit.handler != nullptr) return unit.handler(set, &unit, phase);
  if (unit.feature.callback != nullptr) return unit.feature.callback(&unit.feature, phase);
  *ran = false;
  return false;
}

PrincessEnemyUnit* CPrincessEnemySet::UnitOfFeature(const PrincessFeatureEnemy* feature) {
  if (feature == nullptr) return nullptr;
  for (PrincessEnemyUnit& unit : units_) {
    if (&unit.feature == feature) return &unit;
  }
  return nullptr;
}

PrincessEnemyUnit* CPrincessEnemySet::UnitOfFoe(const PrincessKnightFoe& foe) {
  for (PrincessEnemyUnit& unit : units_) {
    // The owner is an untyped pointer. Finding it in the pool proves that it is one of this set's
    // units.
    if (static_cast<void*>(&unit) == foe.owner) return &unit;
  }
  return nullptr;
}

// Runs one frame of a unit's behaviour. True means the unit is finished, and the caller then takes
// it out of its group and queues it for kDying.
bool CPrincessEnemySet::UpdateAI(PrincessEnemyUnit& unit) {
  // Refilled before each behaviour step, and TouchPrincessBox reads it later. A held or gliding
  // unit does not get here and keeps what it had left.
  unit.allowanceLeft = unit.allowance;
  // Arms the release once the unit has been well on screen. The flag is not cleared here when it
  // leaves again.
  if ((unit.flags2 & PrincessEnemyUnit::kReleaseOffScreen) != 0 && IsSpriteWellOnScreen(unit)) {
    unit.flags |= PrincessEnemyUnit::kReleaseArmed;
  }
  bool ran = false;
  const bool answer = RunHandler(this, unit, kPhaseFrame, &ran);
  if (ran) return answer;
  const PrincessEnemyBehaviour behaviour = Behaviour(unit.aiKind);
  // Reached only without handler and callback. A kind with no behaviour does nothing and never
  // finishes by this route.
  return behaviour != nullptr && behaviour(*this, unit);
}

// ---- view tests ----

bool CPrincessEnemySet::IsHeld(const PrincessEnemyUnit& unit) const {
  // The two exemptions come first, so such units go on through events and while the princess
  // cannot be controlled.
  if ((unit.flags & PrincessEnemyUnit::kNeverHeld) != 0) return false;
  if ((unit.feature.status & princessfeature::kStatusUnfrozen) != 0) return false;
  if (links_->ControlIdle()) return !links_->PrincessControllable();
  // An event runs: only units still gliding into place go on.
  return !unit.Gliding();
}

bool CPrincessEnemySet::IsSpriteFarOffScreen(const PrincessEnemyUnit& unit) {
  return princessgeometry::IsSpriteFarOffScreen(unit.sprite);
}

bool CPrincessEnemySet::IsSpriteWellOnScreen(const PrincessEnemyUnit& unit) {
  const PrincessSprite& s = unit.sprite;
  return princessgeometry::IsWellInsideView(s.src, {s.x, s.y}, s.height, s.scale);
}

bool CPrincessEnemySet::IsSpriteBoxOffScreen(const PrincessEnemyUnit& unit) {
  const PrincessSprite& s = unit.sprite;
  return princessgeometry::IsBoxOutsideView(s.offset, {s.x, s.y}, s.height, s.src, s.scale);
}

// Says beyond which edge of the view a position lies: 1 left, 2 right, 3 above, 4 below, 0 for
// none. It counts only within the margin: with the view's left at 0 and a margin of 100, x = -60
// gives 1 and x = -140 gives 0. The unit's size plays no part, and positions inside the view give
// 0.
int CPrincessEnemySet::ClassifyEdge(const PrincessEnemyUnit& unit) const {
  const PrincessMapView* map = GetPrincessMapView();
  if (map == nullptr) return 0;
  const RectF view = map->ViewRect();
  const float m = tuning_.edgeMargin;
  const float x = unit.sprite.x;
  const float y = unit.sprite.y;
  const bool inColumns = x >= view.left && x <= view.right;
  const bool inRows = y >= view.top && y <= view.bottom;
  // Above and below also require the column to be in view, so a unit off a corner gets 0 and
  // neither warns nor shows a marker.
  if (y < view.top) return inColumns && y >= view.top - m ? 3 : 0;
  if (y > view.bottom) return inColumns && y <= view.bottom + m ? 4 : 0;
  if (!inRows) return 0;  // a position that is no number
  if (x < view.left) return x >= view.left - m ? 1 : 0;
  if (x > view.right) return x <= view.right + m ? 2 : 0;
  return 0;
}

// ---- the frame ----

void CPrincessEnemySet::QueueMove(PrincessEnemyUnit* unit, int32_t target) { moves_.push_back({unit, target}); }

// Runs after a pass has finished its walk, because moving a unit during it would send the loop on
// into the target list.
void CPrincessEnemySet::ApplyMoves() {
  for (const PendingMove& move : moves_) MoveTo(move.unit, move.target);
  moves_.clear();
}

void CPrincessEnemySet::RaiseWarning(int level, int32_t value) {
  if (level < 0 || level >= kWarningLevels) return;
  // Keeps the highest value of the frame for each edge. Level 0 stands for units well on screen.
  warnings_[level] = std::max(warnings_[level], value);
}

void CPrincessEnemySet::StepGlide(PrincessEnemyUnit& unit) {
  // The last step lands exactly on the target, so rounding does not add up: 10 remaining at 4 a
  // step goes to 6, then 2, then onto the target.
  if (unit.glideRemaining > unit.glideStepLength) {
    unit.glideRemaining -= unit.glideStepLength;
    unit.sprite.x += unit.glideStep.x;
    unit.sprite.y += unit.glideStep.y;
  } else {
    unit.glideRemaining = 0.0f;
    unit.sprite.x = unit.glideTarget.x;
    unit.sprite.y = unit.glideTarget.y;
  }
}

void CPrincessEnemySet::UpdateWaiting() {
  const PrincessMapView* map = GetPrincessMapView();
  for (PrincessEnemyUnit* unit = lists_[kWaiting].oldest; unit != nullptr; unit = unit->next) {
    if (IsHeld(*unit)) continue;
    const int edge = ClassifyEdge(*unit);
    if (edge != 0) RaiseWarning(edge, unit->warningLevel);
    if (unit->Gliding()) continue;
    const bool alwaysActive = (unit->flags2 & PrincessEnemyUnit::kAlwaysActive) != 0;
    bool ran = false;
    // When a handler or callback answers, its answer alone decides, even for an always-active
    // unit. The view test is only the fallback.
    bool comeIn = RunHandler(this, *unit, kPhaseEnter, &ran);
    if (!ran) {
      comeIn = alwaysActive || !princessgeometry::IsOutsideView(map, unit->Position(), unit->sprite.height, unit->sprite.src.width);
    }
    if (!comeIn) continue;
    // A handler can let a unit in while it is still far outside. Such a unit is parked rather than
    // made active.
    QueueMove(unit, !alwaysActive && IsSpriteFarOffScreen(*unit) ? kParked : kActive);
  }
  ApplyMoves();
}

void CPrincessEnemySet::UpdateParked() {
  const bool hasMap = GetPrincessMapView() != nullptr;
  for (PrincessEnemyUnit* unit = lists_[kParked].oldest; unit != nullptr; unit = unit->next) {
    if (IsHeld(*unit)) continue;
    // Without a map there is no view to be far from, so the unit is not kept parked. It skips its
    // step here because the active pass, later in the same Update, gives it one.
    if ((unit->flags2 & PrincessEnemyUnit::kAlwaysActive) != 0 || !hasMap || !IsSpriteFarOffScreen(*unit)) {
      QueueMove(unit, kActive);
      continue;
    }
    const int edge = ClassifyEdge(*unit);
    if (edge != 0) RaiseWarning(edge, unit->warningLevel);
    if (unit->Gliding()) {
      StepGlide(*unit);
      continue;
    }
    // Cleared before each behaviour step, so a facing from the previous frame does not linger when
    // the behaviour sets none.
    unit->sprite.facing = {};
    if (UpdateAI(*unit)) {
      // Done while the unit still stands where it finished, since its position is handed to the
      // group.
      LeaveGroup(*unit);
      QueueMove(unit, kDying);
    }
  }
  ApplyMoves();
}

void CPrincessEnemySet::UpdateActive() {
  for (PrincessEnemyUnit* unit = lists_[kActive].oldest; unit != nullptr; unit = unit->next) {
    if (IsHeld(*unit)) continue;
    const bool wellOnScreen = IsSpriteWellOnScreen(*unit);
    // Edges are tested only when the unit is not well on screen. One in between, neither well
    // inside nor past an edge, has level 0 and raises no warning.
    const int level = wellOnScreen ? 0 : ClassifyEdge(*unit);
    if (wellOnScreen || level != 0) RaiseWarning(level, unit->warningLevel);
    bool finished = false;
    if (unit->Gliding()) {
      StepGlide(*unit);
    } else {
      unit->sprite.facing = {};
      finished = UpdateAI(*unit);
    }
    // Being finished goes before parking, so a unit that finishes far outside still gets its death
    // phase.
    if (finished) {
      LeaveGroup(*unit);
      QueueMove(unit, kDying);
    } else if ((unit->flags2 & PrincessEnemyUnit::kAlwaysActive) == 0 && IsSpriteFarOffScreen(*unit)) {
      QueueMove(unit, kParked);
    }
    // Runs for gliding units too. Parked units are not animated.
    StepPrincessAnime(&unit->sprite);
  }
  ApplyMoves();
}

void CPrincessEnemySet::UpdateDying() {
  for (PrincessEnemyUnit* unit = lists_[kDying].oldest; unit != nullptr; unit = unit->next) {
    if (!unit->Gliding()) {
      unit->sprite.facing = {};
      bool ran = false;
      bool over = RunHandler(this, *unit, kPhaseDeath, &ran);
      // With no handler or callback, the default blow-away decides when the death is over.
      if (!ran) over = StepBlownAway(*unit);
      if (over) {
        // Released before the unit returns to the free list, where the next spawn may reuse it for
        // another enemy.
        links_->ReleaseArrowsIn(unit);
        QueueMove(unit, kFree);
      }
    }
    StepPrincessAnime(&unit->sprite);
  }
  ApplyMoves();
}

// The warnings are rebuilt from zero each frame. The order of the passes lets a unit go through
// several stages in one frame: one let in from waiting can take its first active step at once, and
// one that finishes there begins its death in the same call.
void CPrincessEnemySet::Update() {
  std::fill(std::begin(warnings_), std::end(warnings_), 0);
  UpdateWaiting();
  UpdateParked();
  UpdateActive();
  UpdateDying();
}

bool CPrincessEnemySet::StepBlownAway(PrincessEnemyUnit& unit) {
  // No knock-back means no flight, so the death is over at once. AreaDamage relies on this.
  if (unit.knockBack.x == 0.0f && unit.knockBack.y == 0.0f) return true;
  // Only the sign of x matters: the flight's speed is fixed, and a purely vertical knock-back goes
  // right.
  const bool right = unit.knockBack.x >= 0.0f;
  unit.sprite.x += right ? kEnemyBlowAwayStep : -kEnemyBlowAwayStep;
  const float c = std::cos(kEnemyBlowAwayTurn);
  const float s = right ? std::sin(kEnemyBlowAwayTurn) : -std::sin(kEnemyBlowAwayTurn);
  const Vec2 spin = unit.sprite.direction;
  // Turns the sprite's direction by half a radian, mirrored for the two sides: flying right, (1,
  // 0) becomes about (0.88, -0.48), and flying left (0.88, 0.48).
  unit.sprite.direction = {spin.x * c + spin.y * s, spin.y * c - spin.x * s};
  unit.sprite.height += kEnemyBlowAwayRise;
  // Added so that the flight keeps pace with the scrolling view.
  const Vec2 scroll = links_->PrincessScrollStep();
  unit.sprite.x += scroll.x;
  unit.sprite.y += scroll.y;
  return princessgeometry::IsOutsideView(GetPrincessMapView(), unit.Position(), unit.sprite.height,
                                         unit.sprite.src.width);
}

// ---- what other objects do to the units ----

void CPrincessEnemySet::AreaDamage(const Vec2& centre, int16_t damage, float radius) {
  // Squared once, so the distances can be compared without a square root. A unit exactly at the
  // radius is hit.
  const float reach = radius * radius;
  for (PrincessEnemyUnit* unit = lists_[kActive].oldest; unit != nullptr; unit = unit->next) {
    if (princessgeometry::DistSq(unit->Position(), centre) > reach) continue;
    // Worked out in 32 bits and clamped, so -32000 less 1000 stays at -32768 instead of wrapping
    // to a positive value. The unit is not moved to kDying here. It stays active until its own
    // step reports it finished.
    const int32_t left = std::clamp<int32_t>(int32_t{unit->hitPoints} - damage, -32768, 32767);
    unit->hitPoints = static_cast<int16_t>(left);
    // Without velocity its blow-away ends at once: it dies where it stands.
    if (unit->hitPoints < 1) unit->knockBack = {};
  }
  // Also cuts short the default blow-away of units already dying: their next step finds no
  // knock-back and frees them.
  for (PrincessEnemyUnit* unit = lists_[kDying].oldest; unit != nullptr; unit = unit->next) {
    if (princessgeometry::DistSq(unit->Position(), centre) <= reach) unit->knockBack = {};
  }
}

// Lets active units overlapping the object defeat knights near them. The object itself, units
// without hit points, those above kGroundHeight and those with no allowance left are passed over.
// The effect is in the links call, and the result is false in every case.
bool CPrincessEnemySet::TouchPrincessBox(const PrincessSprite& object) {
  for (PrincessEnemyUnit* unit = lists_[kActive].oldest; unit != nullptr; unit = unit->next) {
    if (&unit->sprite == &object || unit->hitPoints <= 0 || unit->sprite.height > kGroundHeight ||
        unit->allowanceLeft == 0) {
      continue;
    }
    if (!princessgeometry::BoxesOverlap(unit->sprite, object)) continue;
    links_->DefeatNearestKnights(unit->Position(), unit->allowanceLeft, unit->remainsUnitId);
  }
  return false;
}

// ---- drawing ----

void CPrincessEnemySet::DrawUnit(CDrawMgr* manager, DrawPacket* shadow, DrawPacket* packet, PrincessEnemyUnit& unit) {
  PrincessSprite& s = unit.sprite;
  // A callback replaces the whole drawing, including the tests for a missing manager and for
  // far-off units, so it has to deal with both itself.
  if (s.drawCallback != nullptr) {
    s.drawCallback(manager, &s, packet, shadow);
    return;
  }
  if (manager == nullptr || IsSpriteFarOffScreen(unit)) return;
  if (shadow != nullptr) {
    DrawPacket::SetShadow(shadow, s.src.width, s.height, s.shadowScale);
    shadow->x = s.x;
    shadow->y = s.y;
    shadow->depth = 0.0f;
    manager->EntryPacket(shadow);
  }
  // Tested after the shadow, so a hidden unit still casts one.
  if (unit.hiddenTimer != 0 || packet == nullptr) return;
  SpriteObject::SetPacketRect(packet, &s);
  if ((s.flags & PrincessSprite::kRotate) != 0) {
    SpriteObject::SetPacketRotation(s.offset, s.direction, packet, s.src, true);
  } else {
    // The packet is reused from unit to unit, so a rotation left by the previous one must be
    // cleared.
    packet->rotation = 0.0f;
  }
  // Mirroring is done with a negative scale.
  packet->scaleX = (s.flags & SpriteObject::kMirrorX) != 0 ? -s.scale : s.scale;
  packet->scaleY = (s.flags & SpriteObject::kMirrorY) != 0 ? -s.scale : s.scale;
  SpriteObject::SetPacketPos(&s, packet);
  manager->EntryPacket(packet);
}

void CPrincessEnemySet::DrawList(CDrawMgr* manager, List list, DrawPacket* shadow, DrawPacket* packet) {
  if (list < 0 || list >= kLists) return;
  for (PrincessEnemyUnit* unit = lists_[list].oldest; unit != nullptr; unit = unit->next) {
    DrawUnit(manager, shadow, packet, *unit);
  }
}

void CPrincessEnemySet::DrawEdgeMarkers(CDrawMgr* manager, DrawPacket* packet) {
  // The markers blink: bit 2 of the counter shows them for four frames, 0 to 3, and hides them for
  // the next four.
  if (packet == nullptr || (links_->FrameCounter() & 4u) != 0) return;
  uint32_t saved[4];
  // Each marker sets the shared packet to white, so the caller's four corner colours are put back
  // at the end. Texture, source, scale and rotation are not restored.
  std::copy(std::begin(packet->colour), std::end(packet->colour), saved);
  for (PrincessEnemyUnit* unit = lists_[kActive].oldest; unit != nullptr; unit = unit->next) {
    if (IsSpriteFarOffScreen(*unit)) DrawEdgeMarker(manager, packet, *unit);
  }
  for (PrincessEnemyUnit* unit = lists_[kWaiting].oldest; unit != nullptr; unit = unit->next) {
    // Needs no far-off test, as DrawEdgeMarker skips units whose edge class is 0.
    DrawEdgeMarker(manager, packet, *unit);
  }
  std::copy(std::begin(saved), std::end(saved), packet->colour);
}

void CPrincessEnemySet::DrawEdgeMarker(CDrawMgr* manager, DrawPacket* packet, const PrincessEnemyUnit& unit) const {
  const int edge = ClassifyEdge(unit);
  const PrincessMapView* map = GetPrincessMapView();
  // The test for 0 must come before the table lookup, which uses edge - 1.
  if (edge == 0 || map == nullptr || manager == nullptr || packet == nullptr) return;
  const RectF view = map->ViewRect();
  const EnemyEdgeMarker& marker = kEnemyEdgeMarkers[edge - 1];
  // From map to screen coordinates: a unit at x = 500 with the view's left at 400 is at 100. Only
  // the coordinate along the edge comes from the unit, and the other is fixed to the screen's
  // border.
  const float screenX = unit.sprite.x - view.left;
  const float screenY = unit.sprite.y - view.top;
  const Vec2 at = edge == 1   ? Vec2{0.0f, screenY}
                  : edge == 2 ? Vec2{kScreenWidth, screenY}
                  : edge == 3 ? Vec2{screenX, 0.0f}
                              : Vec2{screenX, kScreenHeight};
  packet->textureId = kMarkerTexture;
  packet->SetSrc({marker.u, marker.v, kMarkerSize, kMarkerSize});
  packet->SetDest({marker.offsetX, marker.offsetY, kMarkerSize, kMarkerSize});
  packet->scaleX = packet->scaleY = 1.0f;
  packet->rotation = 0.0f;
  packet->SetColour(0xFFFFFFFFu);
  DrawPacket::SetGroundPos(packet, at.x, at.y, 0.0f, 0.0f, 0.0f);
  manager->EntryPacket(packet);
}
