// CEnemyGreard: the big foe that glides straight across the map at the sage or a scarecrow and comes back on the edge it left.
#pragma once

#include "modes/knight/units/CBigFoe.h"

class CEnemyGreard : public CBigFoe {
 public:
  // States.
  static constexpr int32_t kRest = 1;
  static constexpr int32_t kIdle = 2;
  static constexpr int32_t kAim = 3;
  static constexpr int32_t kLaunch = 4;
  static constexpr int32_t kGlide = 5;
  static constexpr int32_t kLeft = 6;
  static constexpr int32_t kReturn = 7;
  static constexpr int32_t kHidden = 8;
  static constexpr int32_t kShow = 9;
  // Frames idle before a glide, and hidden after one.
  static constexpr int32_t kIdleFrames = 30;
  static constexpr int32_t kHiddenFrames = 120;

  void Update() override;
  // Its own side of every touch ends at once: the other side decides.
  int OnHit(ActionActor*) override { return 0; }
  int Draw() override;

 protected:
  void Start() override;

 private:
  void StartGlide();
  bool IsOutside() const;
  void Reappear();
};
