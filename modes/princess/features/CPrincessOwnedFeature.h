// CPrincessOwnedFeature and CPrincessBossFeature: the stage features that own enemies of the enemy set, and those among them whose fight is one boss called in by the stage's script.
#pragma once

#include <cstdint>

#include "modes/princess/features/CPrincessFeature.h"
#include "modes/princess/features/PrincessFeatureLinks.h"

class CPrincessOwnedFeature : public CPrincessFeature {
 public:
  // Null links stand for a battle without the other objects.
  explicit CPrincessOwnedFeature(PrincessFeatureLinks* links);
  void SetLinks(PrincessFeatureLinks* links);
  PrincessFeatureLinks& Links() const { return *links_; }

  // Nothing of its own: the enemy set draws the enemies.
  void Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow) override {
    (void)manager;
    (void)packet;
    (void)shadow;
  }

  int32_t state = 0;
  PrincessFeaturePieces pieces;  // every enemy it owns that has not begun its exit

 protected:
  // An enemy of the unit at the point, owned by this feature through the
  // callback and kept in pieces; null when the enemy set has none to give.
  PrincessFeatureEnemy* MakeOwned(int32_t unitId, const Vec2& at, PrincessFeatureCallback callback);
  // The feature owning the enemy while it is the running one, else null.
  template <class Feature>
  static Feature* LiveOwner(const PrincessFeatureEnemy* enemy) {
    if (!princessfeature::OwnerIsLive(enemy)) return nullptr;
    return static_cast<Feature*>(static_cast<CPrincessFeature*>(enemy->owner));
  }
  // The first frame of an enemy's exit: it leaves pieces and goes back to
  // the enemy set's own exit motion from the next frame. False.
  bool LetGo(PrincessFeatureEnemy* enemy);
  // The answer to a message of an enemy whose feature is gone.
  static bool Orphaned(PrincessFeatureEnemy* enemy, int message);
  // The usual answer to the enemy set: a gone feature lets the enemy go, an
  // exit frame goes to onExit, a behaviour frame to onBehave, and any other
  // message lets it on.
  template <class Feature, auto onExit, auto onBehave>
  static bool Answer(PrincessFeatureEnemy* enemy, int message) {
    Feature* self = LiveOwner<Feature>(enemy);
    if (self == nullptr) return Orphaned(enemy, message);
    if (message == princessfeature::kExitFrame) return (self->*onExit)(enemy);
    if (message == princessfeature::kBehave) return (self->*onBehave)(*enemy);
    return true;
  }

  PrincessFeatureLinks* links_;
};

// A fight against one boss that drops in at the camera centre plus the
// script's position, then ends when every enemy it owns is gone.
class CPrincessBossFeature : public CPrincessOwnedFeature {
 public:
  CPrincessBossFeature(bool variantFight, int32_t bossUnitId, PrincessFeatureLinks* links);

  bool variant = false;
  int32_t bossUnit = 0;
  bool bossMade = false;  // the boss came out of the enemy set

 protected:
  // From waiting: on the script's request, the gate stopped and the boss tried.
  void StartOnRequest();
  // While falling in: a boss that could not be made is tried again.
  void RetryBoss();
  // The fight over: the goal flag with the variant, the stage's music back.
  void EndFight();
  // The boss and what comes with it; false when the enemy set had none.
  virtual bool SpawnBody(const Vec2& position) = 0;
  // The boss of the unit at the position: falling from 300, owned; null when none.
  PrincessFeatureEnemy* MakeBoss(const Vec2& position, PrincessFeatureCallback callback);
};
