// CPrincessFeature_Dragon: the dragon that flies in, sweeps across the screen as a long enemy until beaten, then flies off leaving a reward, or gives way to a final dragon that vanishes and reappears to breathe fire in turning flights.
#pragma once

#include <array>
#include <cstdint>

#include "modes/princess/features/CPrincessOwnedFeature.h"
#include "modes/princess/sprites/CPrincessAutoControl.h"
#include "modes/princess/sprites/PrincessSprite.h"

class CPrincessFeature_Dragon : public CPrincessOwnedFeature {
 public:
  enum State : int32_t {
    kWaiting = 0,
    kArrived = 1,
    kSweeping = 2,
    kFlyingAway = 3,
    kFinalFight = 4,
    kFinalGone = 5,
    kFinished = 6,
  };
  // The final dragon's phases.
  enum Phase : int32_t { kAppear = 0, kVanish = 1, kHidden = 2, kAttack = 3 };
  static constexpr int32_t kDragonUnit = 340;
  static constexpr int32_t kVariantDragonUnit = 341;
  static constexpr int32_t kFinalUnit = 342;
  static constexpr int kPatterns = 6;
  static constexpr int32_t kHiddenFrames = 50;
  static constexpr uint32_t kSmokeColour = 0xA0FFFFFFu;
  static constexpr int32_t kSmokeCount = 50;
  static constexpr float kSmokeScale = 0.8f;
  // Where the final dragon waits to enter on its stage.
  static constexpr Vec2 kFinalPlace{2970.0f, 140.0f};

  explicit CPrincessFeature_Dragon(bool variantFight, PrincessFeatureLinks* links = nullptr);

  void Update() override;
  void Draw(CDrawMgr* manager, DrawPacket* packet, DrawPacket* shadow) override;
  void MoveTo(const Vec2& position, float speed) override;
  bool IsMoving() const override { return flight.IsMoving(); }
  Vec2 GetPosition() const override;

  static bool SweeperCallback(PrincessFeatureEnemy* enemy, int message);
  static bool FinalCallback(PrincessFeatureEnemy* enemy, int message);

  // The attack pattern a roll of 0-15 picks: each of the sweeps three times
  // in sixteen, the two turns twice.
  static int32_t PatternOfRoll(int roll);
  // The place about the camera centre the pattern starts from, in screen halves.
  static Vec2 PatternPlace(int32_t pattern);

  PrincessFeatureEnemy* boss = nullptr;  // the sweeper or the final dragon in play
  PrincessSprite sprite;                 // the flying dragon
  CPrincessAutoControl flight;
  int32_t dragonUnit = kDragonUnit;
  bool variant = false;
  bool flying = false;
  bool exitSeen = false;
  // The final dragon's timing from its unit.
  int32_t waitFrames = 1;
  int32_t turnFrames = 1;
  int32_t sweepFrames = 1;
  Vec2 turnStep{1.0f, 0.0f};
  Vec2 sweepStep{1.0f, 0.0f};
  Vec2 sweepStepBack{1.0f, 0.0f};

 private:
  void StepState();
  void MakeSweeper();
  void MakeFinal();
  void FlyAway();
  bool SweepPass(PrincessFeatureEnemy& sweeper);
  bool SweeperGone(PrincessFeatureEnemy* sweeper);
  bool PhaseStep(PrincessFeatureEnemy& dragon);
  bool ExitStep(PrincessFeatureEnemy& dragon);
  // One frame of the dragon's pattern; true when the pattern is over.
  bool PatternFrame(PrincessFeatureEnemy& dragon);
  void Smoke(const PrincessFeatureEnemy& dragon);
  void Breathe(const PrincessFeatureEnemy& dragon, int32_t unitId);
  // The sprite's rise out of the ground by the size and, coming forward, its depth.
  static void ShowSize(PrincessFeatureEnemy& dragon, bool comesForward);
  float RandomAcross() const;
};
