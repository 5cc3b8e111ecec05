// CPrincessEffectSet: the princess battle's pool of 256 short-lived sprites (unit effects, fading sprites, scripted pictures, power-up sparkles, meteors) in a free and an active list.
#pragma once

#include <cstdint>
#include <vector>

#include "modes/princess/sprites/CPrincessAutoControl.h"
#include "modes/princess/sprites/PrincessObjectLists.h"
#include "modes/princess/sprites/PrincessSprite.h"

class CDrawMgr;
class CPrincessEffectSet;
struct UnitRecord;

// What the effects read of the battle around them and do to it. The battle
// (or a story scene) gives the set one; without it nothing is frozen, there
// is no princess and the meteors strike nobody.
class PrincessEffectWorld {
 public:
  virtual ~PrincessEffectWorld() = default;
  // A script, the princess's automatic walk or the stage feature holds the battle.
  virtual bool InScriptedSequence() const = 0;
  // The princess is there but may not be steered.
  virtual bool PlayerHeld() const = 0;
  virtual bool HasPlayer() const = 0;
  virtual Vec2 PlayerPosition() const = 0;
  // The battle's power level of a kind 0-3.
  virtual int32_t PowerLevel(int kind) const = 0;
  virtual void SetPowerLevel(int kind, int32_t level) = 0;
  // A meteor's landing: the enemies' area damage and the knights' area strike.
  virtual void DamageEnemiesAround(const Vec2& point, int32_t damage, float radius) = 0;
  virtual void StrikeKnightsAround(const Vec2& point, float radius) = 0;
};

struct PrincessEffect : PrincessSprite {
  // A record's own per-frame step; true when it has finished.
  using Update = bool (*)(CPrincessEffectSet* set, PrincessEffect* effect);

  PrincessEffect* prev = nullptr;
  PrincessEffect* next = nullptr;
  CPrincessAutoControl mover;
  int32_t list = 0;  // 0 free, 1 active
  Update update = nullptr;
  bool runsWhileFrozen = false;
  int32_t layer = 2;  // 0-4, the draw packet's layer
  // Pictures.
  float pictureScaleX = 0.0f;
  float pictureScaleY = 0.0f;
  uint32_t colour = 0;  // ARGB; pictures and fading sprites
  uint32_t fadeStart = 0;
  uint32_t fadeTarget = 0;
  int32_t fadeFrames = 0;
  int32_t fadeCounter = 0;
  // Fading sprites (the power-up sparkle keeps its life here too).
  float baseAlpha = 0.0f;
  int32_t life = 0;
  int32_t age = 0;
  int32_t powerKind = 0;
  // Meteors: the impact point is the sprite's position.
  Vec2 flight;
  Vec2 start;
  float remainingFlight = 0.0f;
  float fallSpeed = 0.0f;
};

// Resets a record's sprite (no texture, scale 2, direction (1, 0)), its
// callbacks and kind data, and sets its layer; links, mover and list stay.
void InitEffectRecord(PrincessEffect* effect, int32_t layer);
// InitEffectRecord on layer 2, the sprite from the unit, then the layer by
// the unit's category (1 gives 0, 2 gives 1, 4 gives 3, any other 2). The layer.
int32_t InitEffectFromUnit(const UnitRecord* unit, PrincessEffect* effect);
// Copies every sprite field but the destination's flag bits 5-7.
void CopyPrincessSprite(PrincessSprite* destination, const PrincessSprite& source);
// A picture's source and shown size: scale = shown size x 2 / source size per
// axis, both 0 when a source side is below 1.
void SetPictureSource(PrincessEffect* picture, int32_t texture, const TexRect& source, const TexRect& shown);
// Starts a colour fade from the current colour; 0 frames or fewer jump to the target.
void StartPictureFade(PrincessEffect* picture, uint32_t target, int32_t frames);

class CPrincessEffectSet {
 public:
  static constexpr int kRecords = 256;
  static constexpr int kFreeList = 0;
  static constexpr int kActiveList = 1;
  static constexpr int32_t kFadingUnitId = 267;
  static constexpr int32_t kMeteorMarkUnitId = 263;
  static constexpr int32_t kMeteorUnitId = 264;
  static constexpr int32_t kPictureLayer = 4;

  // Every record free in storage order; registered in the root while it lives.
  CPrincessEffectSet();
  virtual ~CPrincessEffectSet();
  CPrincessEffectSet(const CPrincessEffectSet&) = delete;
  CPrincessEffectSet& operator=(const CPrincessEffectSet&) = delete;

  void SetWorld(PrincessEffectWorld* world) { world_ = world; }
  PrincessEffectWorld* World() const { return world_; }

  // One frame of every active record, oldest first; the finished ones go back
  // to the free list after the walk.
  void Update();
  // Every active record, oldest first, on its own layer of the templates.
  void Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow);

  // ---- spawns: null when no record is free; a spawned record stands (no walk) ----
  PrincessEffect* Spawn(const PrincessSprite& sprite, int32_t layer);
  PrincessEffect* SpawnSprite(const TexRect& source, const Vec2& position, int32_t texture, int32_t layer);
  PrincessEffect* SpawnUnit(const UnitRecord* unit);
  // A unit of the root's table by id; an id the table lacks gives a record
  // with the reset sprite.
  PrincessEffect* SpawnById(int32_t unitId);
  PrincessEffect* SpawnById(int32_t unitId, const Vec2& position);
  // Unit 267 tinted with the colour, its alpha falling to nothing over life frames.
  PrincessEffect* SpawnFading(const Vec2& position, uint32_t colour, int32_t life, float scale);
  // A script's picture: the source rectangle of the texture shown at the
  // shown rectangle's offset and size.
  PrincessEffect* SpawnPicture(const Vec2& position, const TexRect& source, int32_t texture, const TexRect& shown);
  // The sparkle of a power-up that flies to the princess; the battle's power
  // level of the unit's kind is raised to the unit's level even when no record
  // is free. A unit the table lacks makes nothing and raises nothing.
  PrincessEffect* SpawnPowerUp(int32_t unitId, const Vec2& pickUp);
  // A meteor falling from the scroll's side of the screen onto the point.
  PrincessEffect* SpawnMeteor(const Vec2& impact);

  int32_t ActiveCount() const { return lists_[kActiveList].count; }
  int32_t FreeCount() const { return lists_[kFreeList].count; }
  const PrincessEffect* Oldest() const { return lists_[kActiveList].oldest; }
  // Record i in storage order, or null outside them.
  PrincessEffect* Record(int i) { return i >= 0 && i < kRecords ? &records_[i] : nullptr; }

 private:
  PrincessEffect* TakeFree();
  void Activate(PrincessEffect* effect);
  bool MayUpdate(const PrincessEffect& effect) const;
  // Moves the removal list's records back to free, last appended first.
  void ReleaseToFree();

  PrincessList<PrincessEffect> lists_[2];
  PrincessEffect records_[kRecords];
  std::vector<PrincessEffect*> removals_;
  PrincessEffectWorld* world_ = nullptr;
};
