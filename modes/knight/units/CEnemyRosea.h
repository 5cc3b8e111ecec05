// CEnemyRosea: the big foe that stands in place and alternates an idle pose with a black-art pose.
#pragma once

#include "modes/knight/units/CBigFoe.h"

class CEnemyRosea : public CBigFoe {
 public:
  // States.
  static constexpr int32_t kStartIdle = 1;
  static constexpr int32_t kIdle = 2;
  static constexpr int32_t kIdleDone = 3;
  static constexpr int32_t kStartArt = 4;
  static constexpr int32_t kArt = 5;
  static constexpr int32_t kArtDone = 6;
  static constexpr int32_t kIdleFrames = 60;
  static constexpr int32_t kArtFrames = 30;

  void Update() override;

 protected:
  void Start() override;
};
