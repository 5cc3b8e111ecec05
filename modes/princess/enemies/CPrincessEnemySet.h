// CPrincessEnemySet: every enemy of a princess battle, a fixed pool of units on five lists (free, waiting, dying, parked, active), their tuning, warning levels, per-frame pass and drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/features/PrincessFeatureLinks.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/PrincessObjectPool.h"
#include "modes/princess/sprites/PrincessSprite.h"
#include "modes/princess/units/CPrincessAML.h"
#include "modes/princess/units/PrincessSpawnHooks.h"
#include "runtime/util/Geometry.h"

class CDrawMgr;
class CPrincessEnemySet;
struct DrawPacket;
struct PrincessEnemyUnit;
struct UnitRecord;

// A unit's own behaviour, given by a stage feature: phase 1 asks whether a
// waiting unit may come in, 2 whether its death is over, 4 runs one frame and
// answers whether the unit is finished.
using PrincessEnemyHandler = bool (*)(CPrincessEnemySet* set, PrincessEnemyUnit* unit, int phase);
// One frame of a built-in behaviour kind; true when the unit is finished.
using PrincessEnemyBehaviour = bool (*)(CPrincessEnemySet& set, PrincessEnemyUnit& unit);

// A unit's plain values; PrincessEnemyUnit adds what the other objects see of it.
struct PrincessEnemyFields {
  enum Flags : uint8_t {
    kNoticed = 2,
    kMoving = 4,
    kKnockedBack = 8,
    kNeverHeld = 16,
    kCarried = 32,  // set at initialisation for the carried chaser kind
    kImmortal = 64,
    kReleaseArmed = 128,
  };
  enum Flags2 : uint8_t {
    kReleaseOffScreen = 1,  // removed once it leaves the screen after having been well on it
    kAlwaysActive = 2,      // skips the view tests when it comes in and never parks
  };
  static constexpr uint16_t kDefaultRemainsUnit = 276;
  static constexpr float kDefaultArrowCosine = 0.7f;

  // Position, box, picture, spin (direction), facing, scale, height and draw
  // flags; flag 4 turns the picture by the spin, 8 and 16 mirror it.
  PrincessSprite sprite;
  PrincessEnemyUnit* prev = nullptr;
  PrincessEnemyUnit* next = nullptr;
  PrincessGroupLink groupLink;  // its group and its place on the group's member list
  int32_t groupSpare = 0;

  // Entry glide: while remaining is above 0 the unit slides into place.
  Vec2 glideTarget;
  Vec2 glideStep;
  float glideStepLength = 0.0f;
  float glideRemaining = 0.0f;

  int32_t list = 0;  // 0 free, 1 waiting, 2 dying, 3 parked, 4 active
  int32_t listSpare = 0;
  PrincessEnemyHandler handler = nullptr;

  CPrincessAML* script = nullptr;  // shared by every unit of the row
  PrincessAmlState scriptState;
  std::string_view defeatSound;  // empty for none; not NUL-terminated

  Vec2 knockBack;
  Vec2 moveDirection;
  Vec2 spinRotation{1.0f, 0.0f};  // cosine and sine of the turn at each move start
  Vec2 aim;                       // the current burst's direction
  float speed = 0.0f;
  float noticeRange = 0.0f;
  float innerRadius = 0.0f;
  float homingRate = 0.0f;  // 0 none; positive turns toward the princess, negative away
  // An arrow hits only when the cosine between its flight and the direction
  // from the princess to the unit is at least this.
  float arrowCosine = kDefaultArrowCosine;

  uint16_t reloadMinimum = 0;
  uint16_t reloadMaximum = 0;
  uint16_t visibleMinimum = 0;
  uint16_t visibleMaximum = 0;
  uint16_t hideLength = 0;  // 0: never hides by itself

  int16_t shotUnitId = 0;  // 0 fires nothing
  int16_t shotTimer = 0;
  uint16_t burstSize = 0;
  uint16_t burstInterval = 0;
  uint16_t shotsFired = 0;

  int16_t hitPoints = 0;
  uint16_t reversalPeriod = 0;  // every n-th move start reverses; 0 never
  uint16_t moveStarts = 0;
  uint16_t gold = 0;
  uint16_t allowance = 0;  // knights it may defeat in one frame
  uint16_t allowanceLeft = 0;
  uint16_t remainsUnitId = kDefaultRemainsUnit;
  uint16_t extraDropId = 0;
  int16_t hiddenTimer = 0;   // above 0 while hidden
  int16_t visibleTimer = 0;  // frames until it hides; -1 never; a projectile's lifetime
  uint16_t moveTime = 0;
  uint16_t standTime = 0;
  int16_t moveStandTimer = 0;
  int16_t reward = 0;
  // Positive: push along an arrow's flight in hundredths of a pixel per frame;
  // negative: hides for that many frames when an arrow hits.
  int16_t knockBackStrength = 0;

  uint8_t flags = 0;
  uint8_t flags2 = 0;
  int32_t warningLevel = 0;
  int32_t aiKind = 0;  // 0-7; 8 and above do nothing
  int32_t attackKind = 0;  // 1 shoots, 2 explodes on contact
  int32_t spare[12] = {};

  // What a stage feature drives; its sprite pointer is the unit's own sprite.
  PrincessFeatureEnemy feature;

  bool Gliding() const { return glideRemaining > 0.0f; }
};

// A unit is what the arrows test and stick in, and it carries the record a
// stage feature drives.
struct PrincessEnemyUnit : PrincessArrowTarget, PrincessEnemyFields {
  PrincessEnemyUnit() { feature.sprite = &sprite; }
  PrincessEnemyUnit(const PrincessEnemyUnit& other) : PrincessArrowTarget(), PrincessEnemyFields(other) {
    feature.sprite = &sprite;
  }
  // The feature's sprite stays this unit's own whatever is copied in.
  PrincessEnemyUnit& operator=(const PrincessEnemyUnit& other) {
    PrincessEnemyFields::operator=(other);
    feature.sprite = &sprite;
    return *this;
  }
  ~PrincessEnemyUnit() override = default;

  // ---- as the arrows see it ----
  Vec2 Position() const override { return {sprite.x, sprite.y}; }
  RectF Box() const override { return sprite.box; }
  float Height() const override { return sprite.height; }
  float ArrowCosine() const override { return arrowCosine; }
  bool Hidden() const override { return hiddenTimer != 0; }
  bool Immortal() const override { return (flags & kImmortal) != 0; }
  int16_t HitPoints() const override { return hitPoints; }
  void SetHitPoints(int16_t points) override { hitPoints = points; }
  void SetKnockBack(const Vec2& velocity) override { knockBack = velocity; }
  // Not hidden and not far off screen.
  bool Visible() const override;
  float Depth() const override { return sprite.z; }
};

// What the enemy set asks of the battle's other objects. The defaults stand
// for a battle without them: the control set idle, the princess not
// controllable (so every unit is held), no scroll, no arrows, no knights.
class PrincessEnemyLinks {
 public:
  virtual ~PrincessEnemyLinks() = default;

  // No event script runs, the princess has no automatic move left and the
  // stage feature does not block.
  virtual bool ControlIdle() const { return true; }
  virtual bool PrincessControllable() const { return false; }
  // How far the princess was carried by the scroll this frame.
  virtual Vec2 PrincessScrollStep() const { return {}; }
  // Every arrow stuck in the unit lets go of it.
  virtual void ReleaseArrowsIn(PrincessEnemyUnit* unit) { (void)unit; }
  // The knights nearest to the point lose up to count of their number, each
  // leaving the remains unit.
  virtual void DefeatNearestKnights(const Vec2& at, int32_t count, int32_t remainsUnitId) {
    (void)at;
    (void)count;
    (void)remainsUnitId;
  }
  // The battle's frame counter.
  virtual uint32_t FrameCounter() const { return 0; }
  // The record of a unit id: the map controller's table, else the root's.
  virtual const UnitRecord* FindUnit(int32_t unitId) const;

  // ---- the princess ----
  // Her sprite (position and collision box); null while there is none, and
  // then nothing notices, chases, aims at or pushes her.
  virtual const PrincessSprite* PrincessBody() const { return nullptr; }
  // How hard enemies push her aside.
  virtual float PrincessPushStrength() const { return 33.3f; }
  // Her movement direction and speed; false when she has none to change.
  virtual bool PrincessMotion(Vec2* direction, float* speed) const {
    (void)direction;
    (void)speed;
    return false;
  }
  virtual void SetPrincessMotion(const Vec2& direction, float speed) {
    (void)direction;
    (void)speed;
  }

  // ---- the arrows and the knights ----
  // Whether arrows hit the unit this frame (hit points lowered, the arrow's
  // velocity written into its knock-back).
  virtual bool ArrowsHit(PrincessEnemyUnit& unit) {
    (void)unit;
    return false;
  }
  // Whether the foe touched a knight or the princess; the knights update its
  // hit points and strike count.
  virtual bool TouchKnights(PrincessKnightFoe& foe) {
    (void)foe;
    return false;
  }
  virtual void AddCharisma(float value) { (void)value; }
  // The speed a contact gives a unit it has defeated.
  virtual float KnightBlowAwaySpeed() const { return 0.0f; }

  // ---- effects, treasures, the map, score and sound ----
  // World effect of that type at the point.
  virtual void EmitEffect(int32_t type, const Vec2& at) {
    (void)type;
    (void)at;
  }
  // An effect made from the unit id at the point; false when none was made.
  virtual bool SpawnEffect(int32_t unitId, const Vec2& at) {
    (void)unitId;
    (void)at;
    return false;
  }
  // A piece of sprite sheet shown as an effect at the point, drawn with the offset.
  virtual void SpawnSheetEffect(const TexRect& source, int32_t texture, const Vec2& at, const Vec2& offset) {
    (void)source;
    (void)texture;
    (void)at;
    (void)offset;
  }
  virtual void DropGold(int32_t gold, const Vec2& at, float height, float fallSpeed) {
    (void)gold;
    (void)at;
    (void)height;
    (void)fallSpeed;
  }
  // The map controller's unit of that id made at the point.
  virtual void SpawnMapUnit(int32_t unitId, const Vec2& at) {
    (void)unitId;
    (void)at;
  }
  virtual void AddScore(int32_t points) { (void)points; }
  virtual void PlaySound(int number) { (void)number; }
  virtual void PlaySoundByName(std::string_view name) { (void)name; }
};

// The tuning read from the balance table; each value keeps its default when
// its row is missing.
struct PrincessEnemyTuning {
  int16_t dashTime = 30;  // move/stand frames of a lurker that sets off
  float knockBackSpeed = 12.5f;
  float knockBackDecay = 0.8f;
  float knockBackStop = 0.3f;  // the push ends below this sum of |vx| and |vy|
  float lurkDistance = 100.0f;
  float brittleFactor = 10.0f;
  float edgeMargin = 100.0f;  // band outside the view in which edge markers show
};

class CPrincessEnemySet : public PrincessEnemySpawnPort {
 public:
  static constexpr int kUnits = 256;
  static constexpr int kLists = 5;
  enum List : int32_t { kFree = 0, kWaiting = 1, kDying = 2, kParked = 3, kActive = 4 };
  enum Phase : int { kPhaseEnter = 1, kPhaseDeath = 2, kPhaseFrame = 4 };
  static constexpr int kBehaviourKinds = 8;
  static constexpr int kWarningLevels = 5;  // 0 on screen, then left, right, above, below
  static constexpr float kGroundHeight = 0.1f;  // higher units touch nothing
  static constexpr int32_t kMarkerTexture = 24;
  static constexpr float kMarkerSize = 32.0f;
  static constexpr float kScreenWidth = 480.0f;
  static constexpr float kScreenHeight = 270.0f;

  // Every unit zeroed on the free list in pool order; registered with the
  // root and as the spawn hooks' enemy port.
  explicit CPrincessEnemySet(PrincessEnemyLinks* links = nullptr);
  ~CPrincessEnemySet() override;
  CPrincessEnemySet(const CPrincessEnemySet&) = delete;
  CPrincessEnemySet& operator=(const CPrincessEnemySet&) = delete;

  void SetLinks(PrincessEnemyLinks* links);
  PrincessEnemyLinks& Links() const { return *links_; }
  // The built-in behaviour of an AI kind 0-7; null (or a kind outside) does nothing.
  void SetBehaviour(int32_t aiKind, PrincessEnemyBehaviour behaviour);
  PrincessEnemyBehaviour Behaviour(int32_t aiKind) const;

  // The tuning from the "Enemy" and "InGameUI2" rows.
  void LoadParam();
  const PrincessEnemyTuning& Tuning() const { return tuning_; }

  // One frame: warning levels, then the waiting, parked, active and dying passes.
  void Update();

  // A free unit made from the unit id and put on the waiting list; null when
  // no unit is free or the table lacks the id.
  PrincessEnemyUnit* SpawnById(int32_t unitId);
  // A free unit with the template's sprite, waiting at the point; null when none is free.
  PrincessEnemyUnit* SpawnCopy(const PrincessSprite& templateSprite, const Vec2& position);
  // The unit reset and filled from the record; its list stays.
  void InitUnit(PrincessEnemyUnit& unit, const UnitRecord& record);
  // The unit's defaults; its list and place on it stay, it belongs to no group.
  void ResetUnit(PrincessEnemyUnit& unit);
  // One frame of behaviour: its handler, else its kind's; true when finished.
  bool UpdateAI(PrincessEnemyUnit& unit);
  // Every kind 0-7 back to its built-in behaviour (the constructor's table).
  void UseBuiltInBehaviours();

  // ---- the steps the behaviours are made of ----
  // Removal once a unit that has been well on screen has left it; true when it goes.
  bool StepRelease(PrincessEnemyUnit& unit);
  // Arrow hits this frame, with their sound, reward and push or hide; true on a hit.
  bool ReactToArrows(PrincessEnemyUnit& unit);
  // The knights' contact; knock back pushes the unit from the princess, may
  // explode lets an exploding unit go off. True when touched.
  bool ReactToContact(PrincessEnemyUnit& unit, bool mayExplode, bool knockBack);
  // The unit handed to the knights as a foe; its hit points and allowance
  // left come back. True when it touched a knight or the princess.
  bool TouchKnights(PrincessEnemyUnit& unit);
  PrincessKnightFoe FoeOf(PrincessEnemyUnit& unit) const;
  // An exploding unit goes off and drops to 0 hit points; others are untouched.
  void Explode(PrincessEnemyUnit& unit);
  void StepKnockBack(PrincessEnemyUnit& unit);
  // True (and noticed from then on) once the princess comes within the notice range.
  bool CheckNotice(PrincessEnemyUnit& unit);
  bool StepChase(PrincessEnemyUnit& unit);
  void StepMoveCycle(PrincessEnemyUnit& unit);
  void TurnTowardPrincess(PrincessEnemyUnit& unit);
  void StepScript(PrincessEnemyUnit& unit);
  // A lurker that the princess has come level with sets off as a carried chaser.
  void StepLurk(PrincessEnemyUnit& unit);
  // A projectile's flight and lifetime; true when it is finished.
  bool StepStraight(PrincessEnemyUnit& unit);
  static void StepHideCycle(PrincessEnemyUnit& unit);
  void StepFire(PrincessEnemyUnit& unit);
  // Drops and (for the brittle kind) shards; false, with its hit points
  // restored, for an immortal unit.
  bool DropOnDeath(PrincessEnemyUnit& unit, bool dropGold, bool dropExtra);
  // A move by (dx, dy); a unit that was on the princess fells knights and pushes her.
  void MoveBy(PrincessEnemyUnit& unit, float dx, float dy);
  void PushPrincessAway(const PrincessEnemyUnit& unit);
  // The push for a foe the knights were handed; false when it is not one of this set's units.
  bool PushPrincessAway(const PrincessKnightFoe& foe);

  // The visible timer as the hide cycle arms it: -1 (never hides) without a
  // hide length or with the bounds out of order, else the visible minimum.
  static void RearmVisibleTimer(PrincessEnemyUnit& unit);

  // Active units within the radius lose the damage (dying in place below 1);
  // dying units within it end their blow-away at once.
  void AreaDamage(const Vec2& centre, int16_t damage, float radius);
  // Every other active unit on the ground with hit points and allowance left
  // whose box overlaps the object's makes the knights nearest to it fall.
  bool TouchPrincessBox(const PrincessSprite& object);
  // A blown-away unit's flight; true when its death is over.
  bool StepBlownAway(PrincessEnemyUnit& unit);

  // The unit alone: its handler, else shadow and (unless hidden) picture
  // while it is not far off screen.
  void DrawUnit(CDrawMgr* manager, DrawPacket* shadow, DrawPacket* packet, PrincessEnemyUnit& unit);
  // Markers at the view's edges for far-off active and waiting units,
  // blinking four frames on and four off; the packet's colours are kept.
  void DrawEdgeMarkers(CDrawMgr* manager, DrawPacket* packet);
  void DrawEdgeMarker(CDrawMgr* manager, DrawPacket* packet, const PrincessEnemyUnit& unit) const;
  // The waiting or active units drawn, with or without shadows, as the battle asks.
  void DrawList(CDrawMgr* manager, List list, DrawPacket* shadow, DrawPacket* packet);

  // ---- view tests ----
  bool IsHeld(const PrincessEnemyUnit& unit) const;
  static bool IsSpriteFarOffScreen(const PrincessEnemyUnit& unit);
  static bool IsSpriteWellOnScreen(const PrincessEnemyUnit& unit);
  static bool IsSpriteBoxOffScreen(const PrincessEnemyUnit& unit);
  // 1 left, 2 right, 3 above, 4 below: within the edge margin beside the
  // view; 0 inside, beyond the margin, in a corner or without a map.
  int ClassifyEdge(const PrincessEnemyUnit& unit) const;

  // ---- the spawn hooks' port ----
  bool SpawnEnemy(const UnitRecord& unit, const Vec2& at) override;
  Vec2 HeadingOfAngle(int32_t hundredths) const override;

  // The unit whose feature record or foe this is, or null.
  PrincessEnemyUnit* UnitOfFeature(const PrincessFeatureEnemy* feature);
  PrincessEnemyUnit* UnitOfFoe(const PrincessKnightFoe& foe);
  // The unit whose group link this is, or null.
  PrincessEnemyUnit* UnitOfGroupLink(const PrincessGroupLink* link);
  // The unit leaves its group, which remembers where it was.
  static void LeaveGroup(PrincessEnemyUnit& unit);

  const PrincessList<PrincessEnemyUnit>& ListOf(int32_t list) const { return lists_[list]; }
  int32_t WarningLevel(int level) const { return level >= 0 && level < kWarningLevels ? warnings_[level] : 0; }
  PrincessEnemyUnit& UnitAt(int index) { return units_[index]; }

 private:
  struct PendingMove {
    PrincessEnemyUnit* unit;
    int32_t target;
  };

  PrincessEnemyUnit* TakeFree();
  // The unit's handler, else its feature's callback, for the phase; false in
  // *ran when it has neither.
  static bool RunHandler(CPrincessEnemySet* set, PrincessEnemyUnit& unit, int phase, bool* ran);
  bool PrincessWithinNotice(const PrincessEnemyUnit& unit) const;
  void MoveTo(PrincessEnemyUnit* unit, int32_t target);
  void QueueMove(PrincessEnemyUnit* unit, int32_t target);
  void ApplyMoves();
  void RaiseWarning(int level, int32_t value);
  static void StepGlide(PrincessEnemyUnit& unit);
  void UpdateWaiting();
  void UpdateParked();
  void UpdateActive();
  void UpdateDying();

  PrincessList<PrincessEnemyUnit> lists_[kLists];
  PrincessEnemyUnit units_[kUnits];
  PrincessEnemyTuning tuning_;
  int32_t warnings_[kWarningLevels] = {};
  std::array<PrincessEnemyBehaviour, kBehaviourKinds> behaviours_{};
  std::vector<PendingMove> moves_;  // kept between frames, so a frame allocates nothing
  PrincessEnemyLinks* links_;
};

// The unit vector of an angle of the unit table (hundredths of a degree),
// turned so that 0 points against the stage's scroll on the current trip.
Vec2 PrincessDirectionFromAngle(int32_t hundredths);
