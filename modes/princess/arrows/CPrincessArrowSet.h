// CPrincessArrowSet: the princess's arrows - a pool of 256 records that fly, hit enemies (tip, middle and tail inside their box), stick in them and ride along, plus the stage's arrow parameters and the volley's fire accumulator.
#pragma once

#include <cstdint>

#include "modes/princess/sets/PrincessObjectPool.h"
#include "modes/princess/sprites/PrincessSprite.h"
#include "runtime/util/Geometry.h"

class CDrawMgr;

// What an arrow needs of the enemy it is tested against or stuck in. The
// enemy set's records answer it; a stuck arrow keeps the pointer until the
// enemy set releases it (CPrincessArrowSet::ReleaseTarget).
class PrincessArrowTarget {
 public:
  virtual ~PrincessArrowTarget() = default;
  virtual Vec2 Position() const = 0;
  // The collision box about the position.
  virtual RectF Box() const = 0;
  virtual float Height() const = 0;
  // Arrows flying at a smaller cosine to the line from the princess miss it.
  virtual float ArrowCosine() const = 0;
  // Hidden enemies are never hit and carry no stuck arrows on screen.
  virtual bool Hidden() const = 0;
  // Arrows break on an immortal enemy without harming it.
  virtual bool Immortal() const = 0;
  virtual int16_t HitPoints() const = 0;
  virtual void SetHitPoints(int16_t hitPoints) = 0;
  virtual void SetKnockBack(const Vec2& velocity) = 0;
  // Whether it is drawn this frame, and its sprite's depth.
  virtual bool Visible() const = 0;
  virtual float Depth() const = 0;
};

// What the arrow set asks of the battle and the princess. The defaults stand
// for a battle that is not there: no cool-downs run, no princess, and the
// scroll step is the registered map view's.
class PrincessArrowLinks {
 public:
  virtual ~PrincessArrowLinks() = default;
  // The battle's cool-down 1: strong arrows.
  virtual bool StrongArrows() const { return false; }
  // The battle's cool-down 4: the volley charges four times as fast.
  virtual bool FastCharge() const { return false; }
  virtual bool HasPrincess() const { return false; }
  virtual Vec2 PrincessPosition() const { return {}; }
  // How far the scroll carried the princess this frame.
  virtual Vec2 ScrollStep() const;
  // The spark of an arrow hitting at the point.
  virtual void HitSpark(const Vec2& at);
};

struct PrincessArrow : PrincessSprite {
  PrincessArrow* prev = nullptr;
  PrincessArrow* next = nullptr;
  PrincessArrowTarget* target = nullptr;  // the enemy it sticks in
  Vec2 velocity;
  Vec2 flight;  // unit flight direction
  int16_t hitsLeft = 0;
  int16_t stuckTimer = 0;  // frames left in the enemy
  int32_t list = 0;        // 0 free, 1 flying, 2 stuck
};

// The current stage's arrow parameters.
struct PrincessArrowParams {
  int16_t damage = 1;  // hit points taken per hit
  int16_t hitsPerArrow = 1;
  float boxHalf = 1.5f;
  float length = 10.5f;  // from the tail to the tip along the flight
  float speed = 17.5f;   // pixels per frame
  float interval = 6.0f; // accumulator units per arrow
};

class CPrincessArrowSet {
 public:
  static constexpr int kArrows = 256;
  static constexpr int kFreeList = 0;
  static constexpr int kFlyingList = 1;
  static constexpr int kStuckList = 2;
  static constexpr int kUpgradeFlags = 5;  // princess event flags 0 to 4
  static constexpr int kHardRowOffset = 10;
  static constexpr int32_t kTexture = 18;
  static constexpr int16_t kStrongHits = 32767;
  static constexpr int16_t kStuckFrames = 1800;
  static constexpr float kStuckCut = 10.0f;  // the part of a stuck arrow inside the enemy
  static constexpr int kFirstLevelSound = 20;
  static constexpr int kSecondLevelSound = 41;
  static constexpr int kStrongSound = 42;
  static constexpr int kHitSparkEffect = 113;

  // Every record free in storage order; registered in the root when one runs.
  explicit CPrincessArrowSet(PrincessArrowLinks* links = nullptr);
  virtual ~CPrincessArrowSet();
  CPrincessArrowSet(const CPrincessArrowSet&) = delete;
  CPrincessArrowSet& operator=(const CPrincessArrowSet&) = delete;

  void SetLinks(PrincessArrowLinks* links);

  // The level from the upgrade flags and the parameters from its balance row
  // ("Arrow%02u", hard mode's rows 10 further on); the rotation counter at 0
  // and the accumulator full.
  void Init();
  // An arrow flying from the start; null (nothing made) when all are in use.
  PrincessArrow* Spawn(const Vec2& direction, const Vec2& start, const Vec2& velocity);
  // One frame: flight and leaving the view, stuck arrows riding their enemy.
  void Update();
  void Draw(CDrawMgr* manager, DrawPacket* packet);
  // Every flying arrow against the enemy; true when at least one hit it.
  bool HitEnemy(PrincessArrowTarget& enemy);
  // Stuck arrows let go of the enemy (before it is deleted).
  void ReleaseTarget(const PrincessArrowTarget* enemy);

  int ShotSound() const;
  void Charge();

  int16_t Level() const { return level_; }
  const PrincessArrowParams& Params() const { return params_; }
  int32_t Count(int list) const { return list >= 0 && list < 3 ? lists_[list].count : 0; }
  const PrincessList<PrincessArrow>& List(int list) const { return lists_[list >= 0 && list < 3 ? list : 0]; }

  // The volley's pacing, read and spent by the princess.
  int32_t rotationCounter = 0;
  float accumulator = 0.0f;

 private:
  void Move(PrincessArrow* arrow, int list);
  // Whether all three points of the arrow lie inside the enemy's box.
  bool Overlaps(const PrincessArrow& arrow, const Vec2& enemyAt, const RectF& enemyBox) const;

  PrincessList<PrincessArrow> lists_[3];
  PrincessArrow records_[kArrows];
  PrincessArrow* leaving_[kArrows];  // records going back after a pass
  PrincessArrowLinks* links_;
  PrincessArrowParams params_;
  int16_t level_ = 0;
};
