// CPrincessFeature_Frog: the giant frog that drops in and leaps at the princess, more often the weaker it gets; the march goes on around it.
#pragma once

#include <cstdint>

#include "modes/princess/features/CPrincessOwnedFeature.h"

class CPrincessFeature_Frog : public CPrincessBossFeature {
 public:
  enum State : int32_t { kWaiting = 0, kFalling = 1, kGrounded = 2, kLeaping = 3, kAllGone = 4, kFinished = 5 };
  static constexpr int32_t kBossUnit = 320;
  static constexpr int32_t kVariantBossUnit = 321;
  static constexpr uint32_t kLandingColour = 0x64FFFFFFu;
  static constexpr int32_t kLandingCount = 100;
  static constexpr float kLandingScale = 2.5f;

  explicit CPrincessFeature_Frog(bool variantFight, PrincessFeatureLinks* links = nullptr);

  void Update() override;

  static bool BossCallback(PrincessFeatureEnemy* enemy, int message);

  // The frames the frog waits on the ground before its next leap: from the
  // maximum at full health toward the minimum as it weakens; the minimum
  // when it landed with no hit points to measure by.
  static int32_t LeapWait(const PrincessFeatureEnemy& frog, int32_t hitPoints);

 protected:
  bool SpawnBody(const Vec2& position) override;

 private:
  // The boss's frame by the fight's state; true when it leaves play.
  bool BossFrame(PrincessFeatureEnemy& frog);
  bool OnGround(PrincessFeatureEnemy& frog);
  void StartLeap(PrincessFeatureEnemy& frog);
  void Land(PrincessFeatureEnemy& frog);
};
