// CBigFoe: what the knight battle's three big foes share: binding to an actor and an animation slot, motions by facing, and their drawing.
#pragma once

#include <cstdint>

#include "modes/knight/units/KnightBigFoes.h"

class CAnimeSlot;

class CBigFoe : public KnightBigFoe {
 public:
  // Motion names get the suffix of the facing's direction when asked.
  static constexpr int kMotionNameSize = 32;

  CBigFoe() = default;
  CBigFoe(const CBigFoe&) = delete;
  CBigFoe& operator=(const CBigFoe&) = delete;

  // Binds once; without a table, a pool or a free slot it stays unbound.
  void Setup(CKnightZemra* root, CKnightBattle* battle, CUnitTblReader* units, CToviActionEngine* engine,
             ActionActor* actor, const CCscvTable* animTable, CAnimePool* pool) final;
  bool IsActive() const final { return setUp_; }
  void Update() override {}
  int OnHit(ActionActor*) override { return 0; }
  // The shadow and the sprite with its own rectangle, scale and turn; 0.
  int Draw() override;
  void OnActorDeath() override;

  // Selects the named animation, with facing by the actor's direction ("%s_u",
  // "%s_r", "%s_d", "%s_l"; nothing without one). A found row naming a texture
  // gives the sprite that texture. False when nothing was selected.
  bool SetMotion(const char* name, bool withFacing);

  int32_t State() const { return state_; }
  int32_t NextState() const { return nextState_; }
  CAnimeSlot* Slot() const { return slot_; }

 protected:
  virtual void Start() {}
  // The animation slot no longer plays its motion (or there is none).
  bool MotionStopped() const;
  // The actor's position as a vector.
  Vec2 At() const;

  const CCscvTable* animTable_ = nullptr;
  CAnimePool* pool_ = nullptr;
  ActionActor* actor_ = nullptr;
  CAnimeSlot* slot_ = nullptr;
  int slotIndex_ = -1;
  CKnightZemra* root_ = nullptr;
  CKnightBattle* battle_ = nullptr;
  CUnitTblReader* units_ = nullptr;
  CToviActionEngine* engine_ = nullptr;
  bool setUp_ = false;
  int32_t state_ = 0;
  int32_t nextState_ = 0;
};
