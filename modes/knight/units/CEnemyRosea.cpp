// CEnemyRosea: the Rosea's endless cycle of idle and black art.
#include "modes/knight/units/CEnemyRosea.h"

void CEnemyRosea::Start() {
  SetMotion("idle", false);
  state_ = kStartIdle;
  nextState_ = 0;
}

void CEnemyRosea::Update() {
  if (!setUp_) return;
  // The states run on within the step until one waits or ends it.
  for (;;) {
    switch (state_) {
      case kStartIdle:
        actor_->stepCounter = 0;
        SetMotion("idle", false);
        state_ = kIdle;
        break;
      case kIdle:
        if (actor_->stepCounter < kIdleFrames) return;
        state_ = kIdleDone;
        break;
      case kIdleDone:
        nextState_ = kStartArt;
        state_ = kStartArt;
        return;
      case kStartArt:
        actor_->stepCounter = 0;
        SetMotion("blackart", false);
        state_ = kArt;
        break;
      case kArt:
        if (actor_->stepCounter < kArtFrames) return;
        state_ = kArtDone;
        break;
      case kArtDone:
        nextState_ = kStartIdle;
        state_ = kStartIdle;
        break;
      default:
        return;
    }
  }
}
