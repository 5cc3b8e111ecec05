// The straight-line walk of princess objects.
#include "modes/princess/sprites/CPrincessAutoControl.h"

#include <cmath>

void CPrincessAutoControl::Start(const Vec2& target, const Vec2& current, float speed) {
  target_ = target;
  const float dx = target.x - current.x;
  const float dy = target.y - current.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // Already there: idle, the last walk's speed and step kept for whoever
  // copies the step into a velocity.
  if (!(distance > 0.0f) || !std::isfinite(distance)) {
    remaining_ = 0.0f;
    return;
  }
  // A speed from the scripts that could never arrive (0, negative or not a
  // number) covers the whole distance in one step instead of walking for ever.
  stepLength_ = speed > 0.0f && std::isfinite(speed) ? speed : distance;
  step_ = {dx / distance * stepLength_, dy / distance * stepLength_};
  remaining_ = distance;
}

bool CPrincessAutoControl::Step(Vec2* position) {
  if (position == nullptr || remaining_ <= 0.0f) return true;
  if (remaining_ <= stepLength_) {
    *position = target_;
    remaining_ = 0.0f;
    return true;
  }
  position->x += step_.x;
  position->y += step_.y;
  remaining_ -= stepLength_;
  return false;
}
