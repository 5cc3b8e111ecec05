// CPrincessFeature_Slime: the giant slime that drops from the sky, bounces about the screen and splits into smaller slimes when beaten; the march halts while it is in play.
#pragma once

#include <cstdint>

#include "modes/princess/features/CPrincessOwnedFeature.h"

class CPrincessFeature_Slime : public CPrincessBossFeature {
 public:
  enum State : int32_t { kWaiting = 0, kFalling = 1, kFighting = 2, kAllGone = 3, kFinished = 4 };
  static constexpr int32_t kBossUnit = 300;
  static constexpr int32_t kVariantBossUnit = 310;

  explicit CPrincessFeature_Slime(bool variantFight, PrincessFeatureLinks* links = nullptr);

  void Update() override;

  // The enemy set's questions about the boss and about the split-off pieces.
  static bool BossCallback(PrincessFeatureEnemy* enemy, int message);
  static bool PieceCallback(PrincessFeatureEnemy* enemy, int message);

 protected:
  bool SpawnBody(const Vec2& position) override;

 private:
  // The boss's frame by the fight's state; true when it leaves play.
  bool BossFrame(PrincessFeatureEnemy& boss);
  // One frame of any slime on the field; true when it leaves play.
  bool Behave(PrincessFeatureEnemy& slime);
  // A piece of the parent's split unit jumping off along the ring direction,
  // turned toward the princess; false when the enemy set had no record to give.
  bool SpawnPiece(const Vec2& direction, const PrincessFeatureEnemy& parent);
  // The unit's split count of pieces, stopping at the first the enemy set cannot give.
  void Split(const PrincessFeatureEnemy& parent);
};
