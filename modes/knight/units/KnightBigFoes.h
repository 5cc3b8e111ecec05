// KnightBigFoe: what the knight battle's three big foes (the Greard, the Bullwood, the Rosea) answer to from the engine's callbacks.
#pragma once

#include "world/action/CToviActionEngine.h"

class CAnimePool;
class CCscvTable;
class CKnightBattle;
class CKnightZemra;
class CUnitTblReader;

// The battle keeps them in its 16 slots and deletes them with itself; their
// actors only link them.
class KnightBigFoe : public ActorController {
 public:
  virtual void Setup(CKnightZemra* root, CKnightBattle* battle, CUnitTblReader* units, CToviActionEngine* engine,
                     ActionActor* actor, const CCscvTable* animTable, CAnimePool* pool) = 0;
  virtual void Update() = 0;
  // 1 lets the hit go on, 0 ends it.
  virtual int OnHit(ActionActor* other) = 0;
  // Non-zero lets the engine draw the actor its standard way.
  virtual int Draw() = 0;
  // False when Setup could not bind it (no animation slot): the actor then
  // runs without it.
  virtual bool IsActive() const { return true; }
  // Its actor died: whatever it held of others is let go.
  virtual void OnActorDeath() {}
};
