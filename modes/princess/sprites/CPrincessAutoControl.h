// CPrincessAutoControl: a straight walk of a point to a target at a fixed speed, one step a frame.
#pragma once

#include "runtime/util/Geometry.h"

class CPrincessAutoControl {
 public:
  // Aims at the target from the current point: the step is the direction
  // times the full speed, even when the speed overshoots (the last step lands
  // on the target). A speed of 0 or less covers the whole distance in one
  // step; a target equal to the current point leaves the walk idle and the
  // previous speed and step as they were.
  void Start(const Vec2& target, const Vec2& current, float speed);
  // One step of *position; true when the walk has ended there (the position
  // put on the target), and at once when no walk runs.
  bool Step(Vec2* position);
  void Stop() { remaining_ = 0.0f; }
  // Above 0 while a walk is under way.
  float Remaining() const { return remaining_; }
  bool IsMoving() const { return remaining_ > 0.0f; }
  const Vec2& Target() const { return target_; }
  // The vector added per frame (an object's velocity while walking) and its length.
  const Vec2& StepVector() const { return step_; }
  float Speed() const { return stepLength_; }

 private:
  Vec2 target_;
  Vec2 step_;
  float stepLength_ = 0.0f;
  float remaining_ = 0.0f;
};
