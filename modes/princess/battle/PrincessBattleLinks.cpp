// The battle's adapters: each object's questions answered from the battle's other parts.
#include "modes/princess/battle/PrincessBattleLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/features/CPrincessFeature.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/PrincessRecords.h"
#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// Answers what each object of the battle asks about the others, so that the princess, enemies,
// knights and the rest need not know one another. An adapter keeps no copy of the state: it holds
// the battle and reads or changes the part in question at the moment of the call. The work done
// here is mostly translation, such as turning local boxes into world boxes, bringing numbers into
// range, swapping argument orders and giving a neutral answer when a gate object, feature or enemy
// unit is absent. The battle owns one PrincessBattleLinks, which must outlive the parts that point
// into it.
RectF BattleWorldBox(const PrincessSprite& sprite) {
  return {sprite.x + sprite.box.left, sprite.y + sprite.box.top, sprite.x + sprite.box.right,
          sprite.y + sprite.box.bottom};
}

// The terrain the knights complain about, by its bit; -1 for the others.
int BattleTerrainYell(uint32_t terrainBit) {
  // The pairing follows the cases, not the names: beach calls out the shoal line and snow the
  // cloud line. The whole value is compared, so several bits set together match no case and give
  // -1.
  switch (terrainBit) {
    case princessterrain::kDesert: return CPrincessKnightSet::kTerrainDesert;
    case princessterrain::kSwamp: return CPrincessKnightSet::kTerrainSwamp;
    case princessterrain::kBeach: return CPrincessKnightSet::kTerrainShoal;
    case princessterrain::kSnow: return CPrincessKnightSet::kTerrainCloud;
    default: return -1;
  }
}

// The enemy unit of a pool index, put at the point (on the ground).
PrincessEnemyUnit* BattlePlaceUnit(PrincessEnemyUnit* unit, const Vec2& at) {
  // Null passes through, so a failed spawn can be handed straight in. Only x and y are written;
  // the height stays as the spawn left it.
  if (unit == nullptr) return nullptr;
  unit->sprite.x = at.x;
  unit->sprite.y = at.y;
  return unit;
}

// The knights' charisma gauge is full at this "Charisma" value.
float BattleCharismaMaximum(const CPrincessKnightSet& knights) { return knights.Param().charisma[4]; }

// The speed the knights give an enemy their contact has defeated ("Knight" value 6).
float BattleKnightBlowAwaySpeed(const CPrincessKnightSet& knights) { return knights.Param().knight[6]; }

}  // namespace

// ---- the princess ----
RectF PrincessBattlePlayerLinks::CentreLimits() const { return battle_.Map().CentreLimits(); }
bool PrincessBattlePlayerLinks::EventScroll() const { return battle_.Map().eventScroll != 0; }
void PrincessBattlePlayerLinks::SetScrollTarget(const Vec2& target, bool jump) {
  // A jump goes through the map's own method. Otherwise only the target changes, and the scroll
  // updates carry the view there.
  if (jump) battle_.Map().JumpScrollTo(target);
  else battle_.Map().scrollTarget = target;
}
void PrincessBattlePlayerLinks::GlideTo(const Vec2& target) {
  // While eventScroll is set, ScrollArrived measures against eventTarget, and the ordinary
  // scrollTarget keeps its value underneath.
  battle_.Map().eventTarget = target;
  battle_.Map().eventScroll = 1;
}
bool PrincessBattlePlayerLinks::ScrollArrived() const {
  const CPrincessMapCtr& map = battle_.Map();
  const Vec2 target = map.eventScroll != 0 ? map.eventTarget : map.scrollTarget;
  const Vec2 now = map.ScrollPosition();
  // The comparison is exact, so the scroll has to land on the target itself; a quarter of a pixel
  // short still counts as under way.
  return now.x == target.x && now.y == target.y;
}
void PrincessBattlePlayerLinks::UpdateScroll() { battle_.Map().UpdateScroll(); }
int32_t PrincessBattlePlayerLinks::RemainingDistance() const { return battle_.Map().RemainingDistance(); }
// The knights' immortal flag is the answer here, the same flag the HUD reads.
bool PrincessBattlePlayerLinks::KnightsYell() const { return battle_.Knights().immortal; }
float PrincessBattlePlayerLinks::TerrainSpeedFactor(uint32_t terrainBit) const {
  return battle_.Knights().GetTerrainSpeed(terrainBit);
}
void PrincessBattlePlayerLinks::TerrainCallOut(uint32_t terrainBit) {
  const int kind = BattleTerrainYell(terrainBit);
  // Terrain without a line of its own gives -1 and stays silent.
  if (kind >= 0) battle_.Knights().YellTerrain(kind);
}
int32_t PrincessBattlePlayerLinks::KnightCount() const { return battle_.Knights().FormationCount(); }
bool PrincessBattlePlayerLinks::LeadKnightAltFrame() const { return battle_.Knights().LeadStep() == 1; }
Vec2 PrincessBattlePlayerLinks::GatePosition() const {
  const PrincessTreasure* object = battle_.Gate().GateObject();
  // Without a gate object the answer is the origin, which the caller cannot tell from a gate
  // standing there.
  return object != nullptr ? Vec2{object->sprite.x, object->sprite.y} : Vec2{};
}
// The gate stores whether it is closed while the princess asks whether it is open, so both
// directions are inverted here.
bool PrincessBattlePlayerLinks::GateOpen() const { return !battle_.Gate().Closed(); }
void PrincessBattlePlayerLinks::SetGateOpen(bool open) { battle_.Gate().SetClosed(!open); }
bool PrincessBattlePlayerLinks::GateBlock(const Vec2& position, const RectF& box, Vec2* move) {
  // Block takes the box before the position, the reverse of this method's order. It may change the
  // move through the pointer.
  return battle_.Gate().Block(box, position, move);
}
void PrincessBattlePlayerLinks::GrowGateToView() { battle_.Gate().GrowToView(); }
void PrincessBattlePlayerLinks::SetGoddessPresent(bool present) {
  // This leaves a request for the goddess, whose update follows the princess's in the battle's
  // frame.
  battle_.Goddess().presenceRequest = present ? 1 : 0;
}
void PrincessBattlePlayerLinks::GoddessReact() { battle_.Goddess().React(); }
void PrincessBattlePlayerLinks::TouchPrincessBox(const Vec2& position, const RectF& box) {
  // The test runs on a copy of her sprite, so a trial position and box can be tried on the enemies
  // without moving the princess herself.
  PrincessSprite object = battle_.Player().sprite;
  object.x = position.x;
  object.y = position.y;
  object.box = box;
  battle_.Enemies().TouchPrincessBox(object);
}
float PrincessBattlePlayerLinks::ArrowAccumulator() const { return battle_.Arrows().accumulator; }
void PrincessBattlePlayerLinks::SetArrowAccumulator(float value) { battle_.Arrows().accumulator = value; }
float PrincessBattlePlayerLinks::ArrowInterval() const { return battle_.Arrows().Params().interval; }
void PrincessBattlePlayerLinks::ChargeArrows(float amount) { battle_.Arrows().accumulator += amount; }
// Counts first and returns the new value, so after Init has set the counter to 0 the first call
// gives 1.
int32_t PrincessBattlePlayerLinks::NextArrowRotation() { return ++battle_.Arrows().rotationCounter; }
float PrincessBattlePlayerLinks::ArrowSpeed() const { return battle_.Arrows().Params().speed; }
void PrincessBattlePlayerLinks::SpawnArrow(const Vec2& at, const Vec2& velocity) {
  const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
  // The direction is the velocity at unit length: (0, -17.5) gives (0, -1). A zero velocity would
  // divide by zero, so it points right instead. Spawn may return null when the 256 records are in
  // use, and the shot is then dropped.
  const Vec2 direction = length > 0.0f ? Vec2{velocity.x / length, velocity.y / length} : Vec2{1.0f, 0.0f};
  battle_.Arrows().Spawn(direction, at, velocity);
}
void PrincessBattlePlayerLinks::PlayShotSound() { PlaySE(battle_.Arrows().ShotSound()); }
bool PrincessBattlePlayerLinks::WinRequested() const { return battle_.winRequest; }
// The battle reads this at the top of its Update, so a win requested during the princess's step is
// acted on in the next frame.
void PrincessBattlePlayerLinks::RequestWin() { battle_.winRequest = true; }
bool PrincessBattlePlayerLinks::CoolDownRunning(int n) const { return battle_.CoolDownRunning(n); }
int32_t PrincessBattlePlayerLinks::Gold() const { return battle_.gold; }
void PrincessBattlePlayerLinks::SetGold(int32_t gold) { battle_.gold = gold; }
int32_t PrincessBattlePlayerLinks::ShownRemainingMs() const {
  return static_cast<int32_t>(battle_.ShownRemainingMs());
}
void PrincessBattlePlayerLinks::SetRemainingMs(int32_t ms) { battle_.SetRemainingMs(ms); }
void PrincessBattlePlayerLinks::AddOffering(int32_t gold) {
  // The sign is tested before the cast, since an offering of -5 would otherwise become about 4.29
  // billion.
  if (Global* global = Global::Existing(); global != nullptr && gold > 0) {
    global->AddCappedCounter(static_cast<uint32_t>(gold));
  }
}
void PrincessBattlePlayerLinks::StopMusic() {
  if (Global* global = Global::Existing()) global->StopBgm();
}
// Plays directly, so a sink set with CPrincessBattle::SetSoundSink does not receive these sounds.
void PrincessBattlePlayerLinks::PlaySound(int number) { PlaySE(number); }
void PrincessBattlePlayerLinks::PlaySoundNamed(const char* name) { PlaySEByName(name); }

// ---- the arrows ----
bool PrincessBattleArrowLinks::StrongArrows() const { return battle_.CoolDownRunning(1); }
bool PrincessBattleArrowLinks::FastCharge() const { return battle_.CoolDownRunning(4); }
Vec2 PrincessBattleArrowLinks::PrincessPosition() const { return battle_.Player().Position(); }

// ---- the enemies ----
bool PrincessBattleEnemyLinks::ControlIdle() const { return battle_.Scripts().Control().IsIdle(); }
bool PrincessBattleEnemyLinks::PrincessControllable() const { return battle_.Player().IsControllable(); }
Vec2 PrincessBattleEnemyLinks::PrincessScrollStep() const { return battle_.Player().scrollStep; }
// The address must be that of the unit given to HitEnemy, because stuck arrows are matched to
// their enemy by pointer.
void PrincessBattleEnemyLinks::ReleaseArrowsIn(PrincessEnemyUnit* unit) { battle_.Arrows().ReleaseTarget(unit); }
void PrincessBattleEnemyLinks::DefeatNearestKnights(const Vec2& at, int32_t count, int32_t remainsUnitId) {
  // Only the position is filled in; the other fields of the foe keep their defaults.
  PrincessKnightFoe foe;
  foe.position = at;
  battle_.Knights().StrikeNearest(foe, count, remainsUnitId);
}
uint32_t PrincessBattleEnemyLinks::FrameCounter() const { return battle_.FrameCounter(); }
// This is the live sprite, not a copy, so a caller that keeps the pointer sees her later moves as
// well.
const PrincessSprite* PrincessBattleEnemyLinks::PrincessBody() const { return &battle_.Player().sprite; }
float PrincessBattleEnemyLinks::PrincessPushStrength() const { return battle_.Player().pushStrength; }
bool PrincessBattleEnemyLinks::PrincessMotion(Vec2* direction, float* speed) const {
  *direction = battle_.Player().direction;
  *speed = battle_.Player().speed;
  // The battle has a princess as long as its parts exist, so the answer is true without a test.
  // Both pointers are written to and must not be null.
  return true;
}
void PrincessBattleEnemyLinks::SetPrincessMotion(const Vec2& direction, float speed) {
  CPrincessPlayer& player = battle_.Player();
  player.direction = direction;
  player.speed = speed;
  // Velocity is worked out again so that it stays in step with the other two: direction (0, 1) at
  // speed 3 gives (0, 3).
  player.velocity = {direction.x * speed, direction.y * speed};
}
bool PrincessBattleEnemyLinks::ArrowsHit(PrincessEnemyUnit& unit) { return battle_.Arrows().HitEnemy(unit); }
bool PrincessBattleEnemyLinks::TouchKnights(PrincessKnightFoe& foe) { return battle_.Knights().HitByEnemy(foe); }
void PrincessBattleEnemyLinks::AddCharisma(float value) { battle_.Knights().AddCharisma(value); }
float PrincessBattleEnemyLinks::KnightBlowAwaySpeed() const { return BattleKnightBlowAwaySpeed(battle_.Knights()); }
void PrincessBattleEnemyLinks::EmitEffect(int32_t type, const Vec2& at) {
  EffectEntry(1, 3, at.x, at.y, 0.0f, type, 0, 0.0f, 0.0f);
}
bool PrincessBattleEnemyLinks::SpawnEffect(int32_t unitId, const Vec2& at) {
  // The caller learns only whether a record was made; the effect itself stays with the effect set.
  return battle_.Scripts().Effects().SpawnById(unitId, at) != nullptr;
}
void PrincessBattleEnemyLinks::SpawnSheetEffect(const TexRect& source, int32_t texture, const Vec2& at,
                                                const Vec2& offset) {
  // The offset is not part of the spawn call, so it is written afterwards, and only when a record
  // was obtained.
  if (PrincessEffect* effect = battle_.Scripts().Effects().SpawnSprite(source, at, texture, 2)) {
    effect->offset = offset;
  }
}
void PrincessBattleEnemyLinks::DropGold(int32_t gold, const Vec2& at, float height, float fallSpeed) {
  battle_.Treasures().MakeGold(at, gold, height, fallSpeed);
}
void PrincessBattleEnemyLinks::SpawnMapUnit(int32_t unitId, const Vec2& at) {
  // This goes through the map's spawner by unit id, while SpawnEffect asks the effect set
  // directly.
  battle_.Map().SpawnUnitById(unitId, at.x, at.y);
}
void PrincessBattleEnemyLinks::AddScore(int32_t points) {
  // The sum is made in 64 bits and then held to the 32-bit range: 2147483000 plus 1000 stops at
  // 2147483647 instead of overflowing. Negative points lower the score.
  const int64_t score = static_cast<int64_t>(battle_.score) + points;
  battle_.score = static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}
void PrincessBattleEnemyLinks::PlaySound(int number) { PlaySE(number); }
void PrincessBattleEnemyLinks::PlaySoundByName(std::string_view name) {
  // The unit table's name is not terminated; longer names than any sound's are cut.
  char terminated[64];
  // One byte is kept for the terminator, so a name of 70 characters is cut to 63. An empty name
  // puts the terminator at index 0.
  const size_t length = std::min(name.size(), sizeof(terminated) - 1);
  std::copy_n(name.data(), length, terminated);
  terminated[length] = '\0';
  PlaySEByName(terminated);
}

// ---- the knights ----
Vec2 PrincessBattleKnightLinks::PrincessPosition() const { return battle_.Player().Position(); }
float PrincessBattleKnightLinks::PrincessHeight() const { return battle_.Player().sprite.height; }
// The sprite's box is relative to its position: at x 100, a box from -8 to 8 gives 92 to 108.
RectF PrincessBattleKnightLinks::PrincessHitBox() const { return BattleWorldBox(battle_.Player().sprite); }
bool PrincessBattleKnightLinks::PrincessFree() const { return battle_.Player().IsFree(); }
bool PrincessBattleKnightLinks::PrincessControllable() const { return battle_.Player().IsControllable(); }
bool PrincessBattleKnightLinks::PrincessInCharismaMode() const { return battle_.Player().yelling; }
// Her yell cycle starts over, as it does when the knights stop yelling.
void PrincessBattleKnightLinks::ResetPrincessCounter() { battle_.Player().yellPhase = 0.0f; }
bool PrincessBattleKnightLinks::ScriptsDone() const {
  const CPrincessCtrlSet& control = battle_.Scripts().Control();
  // The stage's own script and the common one must both have finished.
  return control.stage.done && control.common.done;
}
bool PrincessBattleKnightLinks::FeatureMoving() const {
  return battle_.Feature() != nullptr && battle_.Feature()->IsMoving();
}
Vec2 PrincessBattleKnightLinks::ScrollStep() const { return battle_.Player().scrollStep; }
RectF PrincessBattleKnightLinks::ScrollRange() const { return battle_.Map().CentreLimits(); }
int32_t PrincessBattleKnightLinks::RemainingScroll() const { return battle_.Map().RemainingDistance(); }
bool PrincessBattleKnightLinks::SweepBlocked(const Vec2& position, const RectF& box, uint32_t mask) const {
  // A still box is blocked when the tile sweep pushes it at all.
  const PrincessBox local{box.left, box.top, box.right, box.bottom};
  // The sweep gets a zero move and may write to it. The result is thrown away, since only the
  // returned flag is wanted.
  Vec2 nudge{0.0f, 0.0f};
  return SweepBoxOnMap(battle_.Map(), position, local, mask, nudge, true);
}
Vec2 PrincessBattleKnightLinks::ClampByGate(const Vec2& position, const Vec2& move) const {
  // The clamp starts from the full move, so a gate that does not interfere returns it unchanged.
  // The knight's box is a square about the position: a half size of 8 tests 16 by 16.
  Vec2 clamped = move;
  const float half = battle_.Knights().Param().HalfBox();
  battle_.Gate().Block({-half, -half, half, half}, position, &clamped);
  return clamped;
}
// The array counts from 0, so index 2 is cool-down 3 and index 1 below is cool-down 2. The knights
// get the frames left, not just whether it is running.
int32_t PrincessBattleKnightLinks::TerrainFreeCount() const { return battle_.coolDowns[2]; }
int32_t PrincessBattleKnightLinks::GainBonusCount() const { return battle_.coolDowns[1]; }
int32_t PrincessBattleKnightLinks::RemainingMs() const { return static_cast<int32_t>(battle_.ShownRemainingMs()); }
PrincessSighting PrincessBattleKnightLinks::Sighting() const {
  // Level 0 is the largest enemy well on screen, 1 to 4 those beyond the
  // left, right, top and bottom edges.
  const CPrincessEnemySet& enemies = battle_.Enemies();
  PrincessSighting sighting;
  sighting.sizeClass = enemies.WarningLevel(0);
  // For the four sides only the presence of an enemy is passed on; its level is reduced to true or
  // false, while sizeClass keeps the number.
  sighting.west = enemies.WarningLevel(1) > 0;
  sighting.east = enemies.WarningLevel(2) > 0;
  sighting.north = enemies.WarningLevel(3) > 0;
  sighting.south = enemies.WarningLevel(4) > 0;
  return sighting;
}
void PrincessBattleKnightLinks::PushPrincessAway(const PrincessKnightFoe& foe) {
  battle_.Enemies().PushPrincessAway(foe);
}
void PrincessBattleKnightLinks::MakeEffect(int32_t unitId, const Vec2& at) {
  // Despite its name, this takes the map's spawner by unit id, as the enemies' SpawnMapUnit does.
  battle_.Map().SpawnUnitById(unitId, at.x, at.y);
}

// ---- the gate and the goddess ----
bool PrincessBattleGateLinks::PrincessControllable() const { return battle_.Player().IsControllable(); }
void PrincessBattleGateLinks::StartFinish() { battle_.Player().StartFinish(); }
Vec2 PrincessBattleGoddessLinks::PrincessPosition() const { return battle_.Player().Position(); }

// ---- the treasures ----
bool PrincessBattleTreasureLinks::PrincessControllable() const { return battle_.Player().IsControllable(); }
Vec2 PrincessBattleTreasureLinks::PrincessPosition() const { return battle_.Player().Position(); }
RectF PrincessBattleTreasureLinks::PrincessHitBox() const { return BattleWorldBox(battle_.Player().sprite); }
Vec2 PrincessBattleTreasureLinks::ScrollMovement() const { return battle_.Player().scrollStep; }
int32_t PrincessBattleTreasureLinks::FormationCount() const { return battle_.Knights().FormationCount(); }
int32_t PrincessBattleTreasureLinks::Gold() const { return battle_.gold; }
void PrincessBattleTreasureLinks::SetGold(int32_t gold) { battle_.gold = gold; }
int32_t PrincessBattleTreasureLinks::CycleTokens() const { return battle_.cycleTokens; }
void PrincessBattleTreasureLinks::SetCycleTokens(int32_t count) { battle_.cycleTokens = count; }
// This zeroes the speed and leaves scrollStopped alone, which is the separate switch the feature
// uses to halt the march.
void PrincessBattleTreasureLinks::StopPrincessScroll() { battle_.Player().scrollSpeed = 0.0f; }
void PrincessBattleTreasureLinks::MarkLastEnemyList() {
  // Marked units leave once their box is off screen.
  const PrincessList<PrincessEnemyUnit>& active = battle_.Enemies().ListOf(CPrincessEnemySet::kActive);
  for (PrincessEnemyUnit* unit = active.oldest; unit != nullptr; unit = unit->next) {
    // The bit is added to the other flags, so marking a unit twice changes nothing. No unit
    // changes list here, which keeps the walk along next valid.
    unit->flags |= PrincessEnemyUnit::kReleaseArmed;
  }
}
void PrincessBattleTreasureLinks::SpawnPowerUp(int32_t unitId, const Vec2& at) {
  battle_.Scripts().Effects().SpawnPowerUp(unitId, at);
}

// ---- the groups ----
PrincessGroupLink* PrincessBattleGroupLinks::SpawnLeader(int32_t unitId, const Vec2& at) {
  PrincessEnemyUnit* unit = BattlePlaceUnit(battle_.Enemies().SpawnById(unitId), at);
  // The link is a field of the unit's own record, so it lasts no longer than the unit does. Null
  // means that no unit was made.
  return unit != nullptr ? &unit->groupLink : nullptr;
}
PrincessGroupLink* PrincessBattleGroupLinks::SpawnMember(int32_t unitId, const Vec2& at) {
  // A member is made exactly as a leader is; the difference in role is up to the caller.
  return SpawnLeader(unitId, at);
}
void PrincessBattleGroupLinks::AddGroupBonus(int32_t amount) { battle_.groupBonus += amount; }
RectF PrincessBattleGroupLinks::ViewRect() const { return battle_.Map().View(); }
void PrincessBattleGroupLinks::SpawnUnit(int32_t unitId, const Vec2& at) {
  battle_.Map().SpawnUnitById(unitId, at.x, at.y);
}

// ---- the HUD ----
uint32_t PrincessBattleHudLinks::FormationCount() const {
  // The HUD wants an unsigned count, so the knights' signed one is converted.
  return static_cast<uint32_t>(battle_.Knights().FormationCount());
}
int32_t PrincessBattleHudLinks::GroupBonus() const { return battle_.groupBonus; }
int32_t PrincessBattleHudLinks::Gold() const { return battle_.gold; }
float PrincessBattleHudLinks::CharismaGauge() const { return battle_.Knights().charismaGauge; }
// The maximum is read from the knights' parameters at each call, so it follows whatever row is
// loaded.
float PrincessBattleHudLinks::CharismaMaximum() const { return BattleCharismaMaximum(battle_.Knights()); }
bool PrincessBattleHudLinks::Immortal() const { return battle_.Knights().immortal; }
int PrincessBattleHudLinks::ReliefProgress(float* ratios, int capacity) const {
  const CPrincessKnightSet& knights = battle_.Knights();
  int n = 0;
  // Writes stop at the capacity, and the number written is returned: five reliefs with room for
  // three give three. With a capacity of 0 the array is not touched.
  for (int i = 0; i < knights.ReliefCount() && n < capacity; ++i) ratios[n++] = knights.Relief(i).ratio;
  return n;
}
Vec2 PrincessBattleHudLinks::PrincessPosition() const { return battle_.Player().Position(); }
RectF PrincessBattleHudLinks::ScrollRange() const { return battle_.Map().CentreLimits(); }
bool PrincessBattleHudLinks::MapReversed() const { return battle_.Map().Reversed(); }
float PrincessBattleHudLinks::ScrollSpeed() const { return battle_.Player().scrollSpeed; }
bool PrincessBattleHudLinks::ReverseEventTable() const { return battle_.Map().Reversed(); }
uint32_t PrincessBattleHudLinks::EventTablePosition() const {
  const int32_t remaining = battle_.Map().RemainingDistance();
  // A distance below zero is reported as 0, because the cast would turn it into a huge position.
  return remaining > 0 ? static_cast<uint32_t>(remaining) : 0u;
}
void PrincessBattleHudLinks::DrawEnemyMarkers(CDrawMgr* manager, DrawPacket* packet) {
  battle_.Enemies().DrawEdgeMarkers(manager, packet);
}

// ---- the feature ----
PrincessEnemyUnit* PrincessBattleFeatureLinks::UnitOf(const PrincessFeatureEnemy& enemy) const {
  // The feature holds records, not units, so the calls below first look up the unit a record
  // belongs to. They all allow for finding none.
  return battle_.Enemies().UnitOfFeature(&enemy);
}

PrincessFeatureEnemy* PrincessBattleFeatureLinks::Adopt(PrincessEnemyUnit* unit, int32_t unitId) const {
  // A spawn that failed stays null, so the feature can tell that it got no enemy.
  if (unit == nullptr) return nullptr;
  PrincessFeatureEnemy& record = unit->feature;
  // The record is a field of the unit, so it is emptied first to keep values from an earlier use
  // out. The sprite pointer then leads back into the same unit, and record and unit share one
  // position.
  record = PrincessFeatureEnemy{};
  record.sprite = &unit->sprite;
  record.unitId = unitId;
  record.baseSpeed = unit->speed;
  // The unit table adds its values last. An id without a row keeps what was set above.
  if (const UnitRecord* row = FindUnit(unitId)) princessfeature::FillFromUnit(record, *row);
  return &record;
}

PrincessFeatureEnemy* PrincessBattleFeatureLinks::SpawnEnemy(int32_t unitId, const Vec2& at) {
  // The unit is put in place before it is adopted, so the feature receives an enemy that already
  // stands at the point.
  return Adopt(BattlePlaceUnit(battle_.Enemies().SpawnById(unitId), at), unitId);
}
PrincessFeatureEnemy* PrincessBattleFeatureLinks::SpawnFromSprite(int32_t unitId, const PrincessSprite& sprite) {
  // The unit is made from the given sprite and stands where that sprite stands. The id serves only
  // for the record and its table row.
  return Adopt(battle_.Enemies().SpawnCopy(sprite, {sprite.x, sprite.y}), unitId);
}
int32_t PrincessBattleFeatureLinks::HitPoints(const PrincessFeatureEnemy& enemy) const {
  const PrincessEnemyUnit* unit = UnitOf(enemy);
  // A record without a unit reads as 0 hit points, the same as an enemy that has none left.
  return unit != nullptr ? unit->hitPoints : 0;
}
void PrincessBattleFeatureLinks::SetHitPoints(PrincessFeatureEnemy& enemy, int32_t points) {
  if (PrincessEnemyUnit* unit = UnitOf(enemy)) {
    // Clamped before narrowing to 16 bits: 40000 becomes 32767, where a bare cast would give
    // -25536.
    unit->hitPoints = static_cast<int16_t>(std::clamp(points, -32768, 32767));
  }
}
void PrincessBattleFeatureLinks::HitByArrows(PrincessFeatureEnemy& enemy) {
  if (PrincessEnemyUnit* unit = UnitOf(enemy)) battle_.Enemies().ReactToArrows(*unit);
}
void PrincessBattleFeatureLinks::TouchEscort(PrincessFeatureEnemy& enemy) {
  if (PrincessEnemyUnit* unit = UnitOf(enemy)) battle_.Enemies().ReactToContact(*unit, true, true);
}
bool PrincessBattleFeatureLinks::CheckDefeat(PrincessFeatureEnemy& enemy, bool withDrops) {
  PrincessEnemyUnit* unit = UnitOf(enemy);
  // withDrops answers both of DropOnDeath's switches. A record without a unit returns false and
  // nothing is dropped.
  return unit != nullptr && battle_.Enemies().DropOnDeath(*unit, withDrops, withDrops);
}
void PrincessBattleFeatureLinks::StepKnockBack(PrincessFeatureEnemy& enemy) {
  if (PrincessEnemyUnit* unit = UnitOf(enemy)) battle_.Enemies().StepKnockBack(*unit);
}
void PrincessBattleFeatureLinks::StepPursuit(PrincessFeatureEnemy& enemy) {
  if (PrincessEnemyUnit* unit = UnitOf(enemy)) battle_.Enemies().StepChase(*unit);
}
void PrincessBattleFeatureLinks::StepShooting(PrincessFeatureEnemy& enemy) {
  if (PrincessEnemyUnit* unit = UnitOf(enemy)) battle_.Enemies().StepFire(*unit);
}
bool PrincessBattleFeatureLinks::UpdateAI(PrincessFeatureEnemy& enemy) {
  // The kind's own behaviour, not the record's callback (which is the feature's).
  PrincessEnemyUnit* unit = UnitOf(enemy);
  if (unit == nullptr) return false;
  const PrincessEnemyBehaviour behaviour = battle_.Enemies().Behaviour(unit->aiKind);
  // A kind may have no behaviour, in which case the answer is false, as it is for a missing unit.
  return behaviour != nullptr && behaviour(battle_.Enemies(), *unit);
}
void PrincessBattleFeatureLinks::DropArrowTarget(PrincessFeatureEnemy& enemy) {
  // The feature's record is turned into its unit first, since the arrows know their target by the
  // unit's address.
  if (PrincessEnemyUnit* unit = UnitOf(enemy)) battle_.Arrows().ReleaseTarget(unit);
}
Vec2 PrincessBattleFeatureLinks::PrincessPosition() const { return battle_.Player().Position(); }
RectF PrincessBattleFeatureLinks::PrincessBox() const { return BattleWorldBox(battle_.Player().sprite); }
// Only the sprite's y changes; her x, velocity and scroll target stay as they were.
void PrincessBattleFeatureLinks::SetPrincessY(float y) { battle_.Player().sprite.y = y; }
// This sets a switch on the princess and does not change her scroll speed.
void PrincessBattleFeatureLinks::SetMarchHalt(bool halted) { battle_.Player().scrollStopped = halted; }
float PrincessBattleFeatureLinks::RemainingScroll() const {
  return static_cast<float>(battle_.Map().RemainingDistance());
}
int32_t PrincessBattleFeatureLinks::ArrowLevel() const { return battle_.Arrows().Level(); }
void PrincessBattleFeatureLinks::StopGate() { battle_.Gate().SetSpawner(false, 0); }
bool PrincessBattleFeatureLinks::GateClosed() const { return battle_.Gate().Closed(); }
// Closed is set to false directly, which comes to the same as the princess's SetGateOpen(true).
void PrincessBattleFeatureLinks::OpenGate() { battle_.Gate().SetClosed(false); }

// ---- the effects ----
bool PrincessBattleEffectWorld::InScriptedSequence() const {
  const CPrincessFeature* feature = battle_.Feature();
  // Any one of three things counts as a scripted sequence: busy scripts, a princess moving by
  // herself or a moving feature. A stage without a feature is decided by the first two.
  return !battle_.Scripts().Control().IsIdle() || PrincessPlayerAutoMoving(battle_.Player()) ||
         (feature != nullptr && feature->IsMoving());
}
bool PrincessBattleEffectWorld::PlayerHeld() const { return !battle_.Player().IsControllable(); }
Vec2 PrincessBattleEffectWorld::PlayerPosition() const { return battle_.Player().Position(); }
int32_t PrincessBattleEffectWorld::PowerLevel(int kind) const {
  // Kinds count from 0 here, unlike the numbers CoolDownRunning takes: kind 0 is cool-down 1 and
  // kind 3 is cool-down 4. Outside 0 to 3 the answer is 0, as if nothing were running.
  return kind >= 0 && kind < CPrincessBattle::kCoolDowns ? battle_.coolDowns[static_cast<size_t>(kind)] : 0;
}
void PrincessBattleEffectWorld::SetPowerLevel(int kind, int32_t level) {
  // The level is stored as the frames left, so 600 lasts for 600 frames in which the princess can
  // be controlled. It replaces the old count instead of adding to it, and other kinds are ignored.
  if (kind >= 0 && kind < CPrincessBattle::kCoolDowns) battle_.coolDowns[static_cast<size_t>(kind)] = level;
}
void PrincessBattleEffectWorld::DamageEnemiesAround(const Vec2& point, int32_t damage, float radius) {
  // The damage is held to the 16-bit range before the cast, so a very large value stays large
  // instead of wrapping round to a negative one.
  battle_.Enemies().AreaDamage(point, static_cast<int16_t>(std::clamp(damage, -32768, 32767)), radius);
}
void PrincessBattleEffectWorld::StrikeKnightsAround(const Vec2& point, float radius) {
  battle_.Knights().StrikeArea(point, radius);
}

// ---- the scripts ----
bool PrincessBattleScriptActors::PlayerPosition(Vec2* position) const { return PrincessScriptPlayerPosition(position); }
void PrincessBattleScriptActors::PlayerWalkTo(const Vec2& target, float speed) {
  // The walk and the stop below go through the player's script functions, which are not given this
  // battle's player.
  PrincessScriptPlayerWalkTo(target, speed);
}
void PrincessBattleScriptActors::StopPlayer() { PrincessScriptPlayerStop(); }
bool PrincessBattleScriptActors::HasFeature() const { return battle_.Feature() != nullptr; }
Vec2 PrincessBattleScriptActors::FeaturePosition() const {
  // Without a feature the position is the origin, so a script that must know the difference has to
  // ask HasFeature.
  return battle_.Feature() != nullptr ? battle_.Feature()->GetPosition() : Vec2{};
}
void PrincessBattleScriptActors::FeatureMoveTo(const Vec2& target, float speed) {
  // On a stage without a feature this and the feature commands below do nothing, so a script can
  // give them without asking first.
  if (CPrincessFeature* feature = battle_.Feature()) feature->MoveTo(target, speed);
}
void PrincessBattleScriptActors::FeatureSetActive(bool on) {
  if (CPrincessFeature* feature = battle_.Feature()) feature->SetActive(on);
}
void PrincessBattleScriptActors::FeatureSetAngle(float radians) {
  if (CPrincessFeature* feature = battle_.Feature()) feature->SetAngle(radians);
}
void PrincessBattleScriptActors::FeatureTrigger() {
  if (CPrincessFeature* feature = battle_.Feature()) feature->Trigger();
}
void PrincessBattleScriptActors::FeatureSetup(const Vec2& position, int32_t mode, float a, float b, float c) {
  if (CPrincessFeature* feature = battle_.Feature()) feature->Setup(position, mode, a, b, c);
}
void PrincessBattleScriptActors::GateRun(bool on, int32_t interval) {
  // The gate keeps its interval in 16 bits, so the script's value has to fit into that range.
  battle_.Gate().SetSpawner(on, static_cast<int16_t>(interval));
}
Vec2 PrincessBattleScriptActors::CameraCentre() const { return battle_.Map().Camera(); }

// ---- all of them ----
PrincessBattleLinks::PrincessBattleLinks(CPrincessBattle& battle)
    : owner(battle),
      player(battle),
      arrows(battle),
      enemies(battle),
      knights(battle),
      gate(battle),
      goddess(battle),
      treasures(battle),
      groups(battle),
      hud(battle),
      feature(battle),
      effects(battle),
      actors(battle) {}
