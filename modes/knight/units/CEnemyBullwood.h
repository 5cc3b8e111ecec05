// CEnemyBullwood: the big foe that walks toward the sage, punches the knight or the sage and throws a lariat at fences.
#pragma once

#include "modes/knight/units/CBigFoe.h"

class CEnemyBullwood : public CBigFoe {
 public:
  // States.
  static constexpr int32_t kStartIdle = 1;
  static constexpr int32_t kIdle = 2;
  static constexpr int32_t kChoose = 3;
  static constexpr int32_t kStartWalk = 4;
  static constexpr int32_t kWalk = 5;
  static constexpr int32_t kFindBuild = 6;
  static constexpr int32_t kStartLariat = 7;
  static constexpr int32_t kLariat = 8;
  static constexpr int32_t kEndLariat = 9;
  static constexpr int32_t kStartPunch = 10;
  static constexpr int32_t kPunch = 11;
  static constexpr int32_t kEndPunch = 12;
  // The knight's action bit that keeps him from reading input.
  static constexpr uint32_t kKnightBlocked = 2;
  // The units its strikes send out.
  static constexpr int32_t kLariatUnit = 300;
  static constexpr int32_t kPunchUnit = 301;
  static constexpr int kStrikeSound = 49;
  static constexpr int32_t kIdleFrames = 15;
  static constexpr int32_t kWalkSteps = 9;  // legs and stops, five legs in all
  static constexpr int32_t kLegFrames = 9;
  static constexpr int32_t kLariatRest = 8;
  static constexpr int32_t kPunchRest = 30;

  void Update() override;
  int OnHit(ActionActor* other) override;
  void OnActorDeath() override;

  int32_t Steps() const { return steps_; }

 protected:
  void Start() override;

 private:
  // The knight's grab: true when it used up this step.
  bool HandleGrab();
  void StartIdle();
  void StartWalk();
  void Walk();
  void FindBuild();
  // Sends out the strike's unit once the motion has stopped; true then.
  bool Strike(int32_t unitId);
  void ReleaseKnight();
  bool TargetIsKnight() const;
  void Face(const Vec2& to);

  int32_t steps_ = 0;
  float walkX_ = 0.0f;
  float walkY_ = 0.0f;
  ActorHandle target_;
};
