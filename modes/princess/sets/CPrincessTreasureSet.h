// CPrincessTreasureSet: the princess battle's pick-ups (gold coins, cycle tokens, power-up tokens) that fall, drift, are pulled towards the princess and are taken on touch.
#pragma once

#include <cstdint>

#include "modes/princess/sets/PrincessObjectPool.h"
#include "runtime/draw/SpriteObject.h"
#include "runtime/util/Geometry.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"

class CDrawMgr;
class CPrincessTreasureSet;
struct PrincessTreasure;

// Run every frame, or when the princess takes the treasure; true removes it.
using PrincessTreasureCallback = bool (*)(CPrincessTreasureSet* set, PrincessTreasure* treasure);

struct PrincessTreasure {
  SpriteObject sprite;  // its height is the height above the ground
  UnitBox box;          // the touch box about the position, lifted as every princess sprite's is
  PrincessTreasure* prev = nullptr;
  PrincessTreasure* next = nullptr;
  uint8_t list = 0;
  PrincessTreasureCallback onTake = nullptr;
  PrincessTreasureCallback onUpdate = nullptr;
  float fallSpeed = 0.0f;  // taken off the height each frame in the air; negative lifts
  bool absorbable = false;
  Vec2 velocity;  // added to the position while in the air
  float sparkleInterval = 0.0f;
  float sparkleClock = 0.0f;
  int32_t value = 0;  // a coin's gold, a power-up token's unit id
};

// The fields of a treasure unit's record.
namespace princesstreasureunit {
inline constexpr UnitField kPowerUpUnitId{"power-up unit id", 11, UnitFieldType::kInt};
inline constexpr int32_t kCycleCategory = 5;
inline constexpr int32_t kPowerUpCategory = 11;
inline constexpr int32_t kCoinUnitId = 265;
}  // namespace princesstreasureunit

// What the treasure set asks of the battle and its objects. The defaults stand
// for a battle with none of them: the princess is not controllable, and units
// come from the root's unit table.
class PrincessTreasureLinks {
 public:
  virtual ~PrincessTreasureLinks() = default;

  virtual bool PrincessControllable() const { return false; }
  virtual Vec2 PrincessPosition() const { return {}; }
  // The princess's hit box in world pixels.
  virtual RectF PrincessHitBox() const { return {}; }
  // How far the scroll carried the princess this frame.
  virtual Vec2 ScrollMovement() const { return {}; }
  virtual int32_t FormationCount() const { return 1; }

  virtual int32_t Gold() const { return 0; }
  virtual void SetGold(int32_t gold) { (void)gold; }
  virtual int32_t CycleTokens() const { return 0; }
  virtual void SetCycleTokens(int32_t count) { (void)count; }
  // The princess's current scroll speed back to 0.
  virtual void StopPrincessScroll() {}
  // Every enemy of the enemy set's last list gets state bit 7.
  virtual void MarkLastEnemyList() {}
  // The power-up sparkle of the unit at the point (the effect set's, which
  // raises the battle's power level).
  virtual void SpawnPowerUp(int32_t unitId, const Vec2& at) {
    (void)unitId;
    (void)at;
  }
  // A small sparkle of the shared effect pool at the point.
  virtual void Sparkle(const Vec2& at);
  virtual void PlaySound(int number);

  virtual const UnitRecord* FindUnit(int32_t unitId) const;
  // The sprite from the unit (texture, cell, offset); the default takes the
  // unit's sheet cell centred on the position.
  virtual void SetupSprite(const UnitRecord& unit, SpriteObject& sprite) const;
  // One frame of the sprite's animation.
  virtual void StepAnime(SpriteObject& sprite) const { (void)sprite; }
};

class CPrincessTreasureSet {
 public:
  static constexpr int kTreasures = 256;
  static constexpr int kCoinReserve = 20;  // coins are refused when fewer records are free
  static constexpr int32_t kGoldCap = 99999;
  static constexpr int kGoalFlag = 199;
  static constexpr int kGoldSound = 36;
  static constexpr int kPowerUpSound = 37;
  static constexpr int kCycleSound = 38;
  static constexpr float kTouchHeight = 0.1f;
  static constexpr float kGravity = 0.5f;
  static constexpr uint32_t kHitBoxColour = 0xA04040FFu;

  // Every record free in storage order, the pull from "Absorber" (or its
  // defaults); registered in the root when one runs.
  explicit CPrincessTreasureSet(PrincessTreasureLinks* links = nullptr);
  virtual ~CPrincessTreasureSet();
  CPrincessTreasureSet(const CPrincessTreasureSet&) = delete;
  CPrincessTreasureSet& operator=(const CPrincessTreasureSet&) = delete;

  void SetLinks(PrincessTreasureLinks* links);
  PrincessTreasureLinks& Links() const { return *links_; }

  // A treasure of the unit, resting at height 0 until placed; null when no record is free.
  PrincessTreasure* Make(const UnitRecord& unit, float fallSpeed);
  // The unit by id made at the point, raised by the height; null for an id
  // the table does not hold or when no record is free.
  PrincessTreasure* MakeAt(const Vec2& position, int32_t unitId, float height, float fallSpeed);
  // A coin worth the amount; null for an amount of 0 or less, when fewer than
  // 20 records are free, or without the coin unit. Its velocity starts at 0.
  PrincessTreasure* MakeGold(const Vec2& position, int32_t amount, float height, float fallSpeed);
  // A coin flung up from an enemy: height 0.5, rising at 5.5.
  PrincessTreasure* DropGold(int32_t amount, const Vec2& position);
  // count coins flung out on a ring from the start direction at the speed,
  // each rising from 0.5 at 6.5; the ring stops at the first coin refused.
  // The coins made.
  int MakeGoldRing(const Vec2& position, int count, int32_t amount, float speed, const Vec2& startDirection);

  // One frame: fall, animation, pull and touch of every treasure.
  void Update();
  void Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow);
  // One packet per treasure over its hit box, raised by the height.
  void DrawHitBoxes(CDrawMgr* manager, DrawPacket* packet, float height);

  // The pull radius with that many knights in formation.
  float AbsorbRadius(int32_t formationCount) const;

  const PrincessList<PrincessTreasure>& Active() const { return pool_.active; }
  int32_t FreeCount() const { return pool_.free.count; }

  // The record as a fresh treasure: sprite cleared (scale 2, facing right, no
  // texture), no callbacks, not pulled, still, no kind data; its fall speed
  // and list membership stay.
  static void InitRecord(PrincessTreasure* treasure);
  // The record from the unit: its sprite and box, then the kind by category.
  void InitFromUnit(const UnitRecord& unit, PrincessTreasure* treasure);

  // The kinds' callbacks.
  static bool Drift(CPrincessTreasureSet* set, PrincessTreasure* treasure);
  static bool TakeGold(CPrincessTreasureSet* set, PrincessTreasure* treasure);
  static bool TakeCycle(CPrincessTreasureSet* set, PrincessTreasure* treasure);
  static bool TakePowerUp(CPrincessTreasureSet* set, PrincessTreasure* treasure);
  static bool CycleSparkle(CPrincessTreasureSet* set, PrincessTreasure* treasure);

  float absorbBase = 50.0f;
  float absorbStep = 100.0f / 99.0f;
  float absorbSpeed = 3.5f;

 private:
  bool Touches(const PrincessTreasure& treasure) const;
  void Pull(PrincessTreasure* treasure);

  PrincessPool<PrincessTreasure, kTreasures> pool_;
  PrincessTreasureLinks* links_;
  float cycleSparkleInterval_ = 7.5f;
};
