// PrincessFeatureLinks: what the stage features need of the battle (the enemy set, the princess, the effects, the map, the music), the enemy fields a feature drives, and the fixed set of a feature's enemies.
#pragma once

#include <array>
#include <cstdint>

#include "modes/princess/sprites/CPrincessAutoControl.h"
#include "modes/princess/sprites/PrincessSprite.h"
#include "runtime/util/Geometry.h"
#include "world/unit/UnitFields.h"

struct PrincessFeatureEnemy;
struct UnitRecord;

// The enemy set's question to an enemy's owner; the answer's meaning is the
// message's (below). Without a callback the enemy set decides by itself.
using PrincessFeatureCallback = bool (*)(PrincessFeatureEnemy* enemy, int message);

namespace princessfeature {
// Asked each frame while a new enemy waits to enter play: true enters now.
inline constexpr int kMayEnter = 1;
// One frame of its exit: true frees its record.
inline constexpr int kExitFrame = 2;
// Its behaviour this frame in place of its kind's: true makes it leave play.
inline constexpr int kBehave = 4;

// The first status byte's bits.
inline constexpr uint8_t kStatusOwned = 0x01;
inline constexpr uint8_t kStatusUnfrozen = 0x10;  // acts while the other enemies are held
inline constexpr uint8_t kStatusPart = 0x20;
inline constexpr uint8_t kStatusUndefeatable = 0x40;
// The second status byte's bit that keeps an enemy inside the view.
inline constexpr uint8_t kKeepInView = 0x01;

// The screen's half extents about the camera centre.
inline constexpr float kHalfWidth = 240.0f;
inline constexpr float kHalfHeight = 135.0f;

inline constexpr int32_t kGoalFlag = 199;
inline constexpr int32_t kTintUnitId = 267;
}  // namespace princessfeature

// The words of a stage monster's unit row its feature reads. They are the
// hide and move cycles' words, which a monster its feature drives never runs,
// and each feature gives them its own meaning.
namespace princessfeatureunit {
inline constexpr UnitField kSplitUnitId{"split unit id", 43, UnitFieldType::kLow16};
inline constexpr UnitField kSplitCount{"split count", 44, UnitFieldType::kLow16};
inline constexpr UnitField kMinimumWait{"minimum wait", 43, UnitFieldType::kLow16};
inline constexpr UnitField kMaximumWait{"maximum wait", 44, UnitFieldType::kLow16};
inline constexpr UnitField kLeapLength{"leap length", 45, UnitFieldType::kLow16};
inline constexpr UnitField kLeapStrength{"leap strength", 46, UnitFieldType::kLow16};
inline constexpr UnitField kLinkLength{"link length", 43, UnitFieldType::kLow16};
// The final dragon's wait frames, turn frames, turn angle, sweep frames and
// sweep angle (hundredths of a degree).
inline constexpr UnitField kParameters[5] = {{"parameter 1", 43, UnitFieldType::kLow16},
                                             {"parameter 2", 44, UnitFieldType::kLow16},
                                             {"parameter 3", 45, UnitFieldType::kLow16},
                                             {"parameter 4", 46, UnitFieldType::kLow16},
                                             {"parameter 5", 47, UnitFieldType::kLow16}};
}  // namespace princessfeatureunit

// The part of an enemy record of the enemy set that a stage feature drives.
// The enemy set fills `sprite` and the unit's values when it makes the enemy
// and calls `callback` with it; everything else is the feature's.
struct PrincessFeatureEnemy {
  PrincessSprite* sprite = nullptr;  // the enemy's own: position, height, scale, mirror, box, facing

  // ---- from the unit, filled by the enemy set ----
  int32_t unitId = 0;
  int16_t splitUnit = 0;   // made when a slime is beaten; 0 or less none
  int16_t splitCount = 0;
  float jumpSpeed = 0.0f;  // a slime's base jump speed
  uint16_t minWait = 0;    // a frog's leap waits and length, frames
  uint16_t maxWait = 0;
  uint16_t leapLength = 0;
  int16_t leapStrength = 0;
  std::array<int16_t, 5> params{};  // the unit's five behaviour values
  int16_t linkLength = 0;
  float baseSpeed = 0.0f;

  // ---- the feature's ----
  void* owner = nullptr;
  PrincessFeatureCallback callback = nullptr;
  uint8_t status = 0;
  uint8_t status2 = 0;
  float rangeFactor = 0.0f;
  float verticalSpeed = 0.0f;
  float landed = 0.0f;  // a slime's landed marker, a frog's gravity
  float travelSpeed = 0.0f;
  Vec2 heading;
  Vec2 knockBack;
  Vec2 leap;
  int32_t leapTimer = 0;
  int32_t hitPointSnapshot = 0;
  // A sweeper's direction (-1 or +1) and speed; a final dragon's phase,
  // size, wait, pattern and its step and frame within it.
  int32_t sweepDirection = 0;
  float sweepSpeed = 0.0f;
  int32_t phase = 0;
  float size = 0.0f;
  int32_t wait = 0;
  int32_t pattern = 0;
  int32_t patternStep = 0;
  int32_t stepCounter = 0;
  Vec2 turnStep{1.0f, 0.0f};
  float visibleHeight = 0.0f;
  float pivotY = 0.0f;
  float depthBias = 0.0f;
  // A jointed monster's parts.
  PrincessFeatureEnemy* followed = nullptr;
  CPrincessAutoControl autoControl;
  float speedSnapshot = 0.0f;
  Vec2 lastHeadPosition;
  int32_t countdown = 0;
};

// What the features ask of the other battle objects. The defaults stand for a
// battle without them: no enemy can be made, the princess stands at the
// camera centre, nothing is hit, music, flags and effects go to the running
// root's services and sets where they exist.
class PrincessFeatureLinks {
 public:
  virtual ~PrincessFeatureLinks() = default;

  // ---- the enemy set ----
  // An enemy made from the unit at the point, waiting to enter play; null when
  // no record is free or the unit is unknown.
  virtual PrincessFeatureEnemy* SpawnEnemy(int32_t unitId, const Vec2& at) {
    (void)unitId;
    (void)at;
    return nullptr;
  }
  // An enemy of the unit made from a sprite's picture and place.
  virtual PrincessFeatureEnemy* SpawnFromSprite(int32_t unitId, const PrincessSprite& sprite) {
    (void)unitId;
    (void)sprite;
    return nullptr;
  }
  virtual int32_t HitPoints(const PrincessFeatureEnemy& enemy) const {
    (void)enemy;
    return 1;
  }
  virtual void SetHitPoints(PrincessFeatureEnemy& enemy, int32_t points) {
    (void)enemy;
    (void)points;
  }
  virtual void HitByArrows(PrincessFeatureEnemy& enemy) { (void)enemy; }
  // The escort's contact: the knights' hit by an enemy.
  virtual void TouchEscort(PrincessFeatureEnemy& enemy) { (void)enemy; }
  // The defeat step; with drops the enemy's reward and follow-up spawn too.
  virtual bool CheckDefeat(PrincessFeatureEnemy& enemy, bool withDrops) {
    (void)enemy;
    (void)withDrops;
    return false;
  }
  virtual void StepKnockBack(PrincessFeatureEnemy& enemy) { (void)enemy; }
  virtual void StepPursuit(PrincessFeatureEnemy& enemy) { (void)enemy; }
  virtual void StepShooting(PrincessFeatureEnemy& enemy) { (void)enemy; }
  // The enemy's own kind behaviour; true when it leaves play.
  virtual bool UpdateAI(PrincessFeatureEnemy& enemy) {
    (void)enemy;
    return false;
  }
  // No arrow aims at the enemy any more.
  virtual void DropArrowTarget(PrincessFeatureEnemy& enemy) { (void)enemy; }
  // The culling test on the enemy's sprite.
  virtual bool IsOffScreen(const PrincessFeatureEnemy& enemy) const;

  // ---- the princess and the map ----
  virtual Vec2 PrincessPosition() const { return CameraCentre(); }
  virtual RectF PrincessBox() const { return {}; }
  virtual void SetPrincessY(float y) { (void)y; }
  virtual void SetMarchHalt(bool halted) { (void)halted; }
  // The running map's camera centre and this frame's scroll step; the
  // screen's centre and no step without a map.
  virtual Vec2 CameraCentre() const;
  virtual Vec2 ScrollStep() const;
  virtual int ScrollDirection() const;
  // What is left of the map's scroll; 0 without a map.
  virtual float RemainingScroll() const { return 0.0f; }
  // The control set runs no script.
  virtual bool ControlIdle() const;
  // How many of the arrows' upgrades the princess holds.
  virtual int32_t ArrowLevel() const { return 0; }

  // ---- the gate, the treasures, the effects, flags and sound ----
  virtual void StopGate() {}
  virtual bool GateClosed() const { return false; }
  virtual void OpenGate() {}
  virtual void MakeTreasure(int32_t unitId, const Vec2& at, float height, float fallSpeed);
  // The fading tint of the effect set at the point.
  virtual void Tint(const Vec2& at, uint32_t colour, int32_t count, float scale);
  virtual void SetEventFlag(int32_t flag);
  virtual void PlaySoundByName(const char* name);
  // The stage's boss or normal music, when the stage names one.
  virtual void PlayBossMusic() {}
  virtual void PlayStageMusic();

  // ---- the unit table and sprites ----
  virtual const UnitRecord* FindUnit(int32_t unitId) const;
  virtual void SetupSprite(int32_t unitId, PrincessSprite* sprite) const;
  virtual void StepAnime(PrincessSprite* sprite) const;
};

// The links used when a feature is given none.
PrincessFeatureLinks& DefaultPrincessFeatureLinks();

// A feature's enemies, at most one entry each, in a fixed table.
class PrincessFeaturePieces {
 public:
  static constexpr int kCapacity = 256;
  // False when it is already there or the table is full.
  bool Insert(PrincessFeatureEnemy* enemy);
  // False when it was not there.
  bool Erase(PrincessFeatureEnemy* enemy);
  bool Contains(const PrincessFeatureEnemy* enemy) const;
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }
  PrincessFeatureEnemy* At(int i) const { return i >= 0 && i < count_ ? items_[static_cast<size_t>(i)] : nullptr; }

 private:
  std::array<PrincessFeatureEnemy*, kCapacity> items_{};
  int count_ = 0;
};

namespace princessfeature {
// True when the enemy's owner is the running root's feature; a callback of a
// gone feature lets its enemy go instead of reaching the freed feature.
bool OwnerIsLive(const PrincessFeatureEnemy* enemy);

// The unit vector from a to b; zero when they meet.
Vec2 UnitToward(const Vec2& from, const Vec2& to);
Vec2 PositionOf(const PrincessFeatureEnemy& enemy);
// The values an enemy's feature reads from its unit: the split, the leaps,
// the link length, the speeds and the five parameters.
void FillFromUnit(PrincessFeatureEnemy& enemy, const UnitRecord& unit);
void SetPosition(PrincessFeatureEnemy& enemy, const Vec2& at);
// The sprite mirrored while it stands right of the princess.
void FacePrincess(PrincessFeatureEnemy& enemy, const PrincessFeatureLinks& links);
// The enemy set's arrow hits and the escort's contact, when in view.
void HitWhileInView(PrincessFeatureEnemy& enemy, PrincessFeatureLinks& links);
// Falls one frame: the speed grows by 1 and is taken off the height; true
// once it reaches the ground (the height then 0).
bool FallStep(PrincessFeatureEnemy& enemy);
// (x, y) turned by the angle whose (cos, sin) is the step.
Vec2 Turn(const Vec2& v, const Vec2& step);
}  // namespace princessfeature
