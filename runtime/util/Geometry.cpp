// Plain geometry.
#include "runtime/util/Geometry.h"

#include <cmath>

// Stateless helpers for directions, rectangles, lengths and rotation. Every length comes from
// GetLengthXY, and both the dead zone and the rotation normalise through SetVec2Normalized, so the
// guard against dividing by zero sits there alone. The functions that write a vector do nothing
// when given a null pointer.
int GetDirection(const Vec2& v) {
  if (v.x == 0.0f && v.y == 0.0f) return kDirNone;
  if (std::fabs(v.x) <= std::fabs(v.y)) return v.y > 0.0f ? kDirDown : kDirUp;
  return v.x > 0.0f ? kDirRight : kDirLeft;
}

float GetDirectionCos(int direction) {
  constexpr float kHalfPi = 1.5707964f;
  constexpr float kPi = 3.1415927f;
  switch (direction) {
    // The float half pi lies slightly above the real one, so up and down give about -4.4e-8 rather
    // than exactly 0.
    case kDirUp: return std::cos(kHalfPi);
    case kDirRight: return std::cos(0.0f);
    case kDirDown: return std::cos(-kHalfPi);
    case kDirLeft: return std::cos(kPi);
    default: return 0.0f;
  }
}

bool RectsIntersect(float left1, float top1, float right1, float bottom1, float left2, float top2, float right2,
                    float bottom2) {
  return right2 >= left1 && right1 >= left2 && bottom1 >= top2 && bottom2 >= top1;
}

bool PointInRect(const Vec2& point, const RectF& rect) {
  return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

// Holds when e lies in [a, c] and d is at most b: (0, 5, 10, 3, 10) passes, while e = 11 fails on
// c < e.
bool InRange2(float a, float b, float c, float d, float e) { return !(d > b || a > e || c < e); }

float GetLengthXY(float x, float y) { return std::sqrt(x * x + y * y); }

float GetVec2Length(const Vec2& v) { return GetLengthXY(v.x, v.y); }

float GetDistance(const Vec2& p, const Vec2& q) { return GetLengthXY(q.x - p.x, q.y - p.y); }

bool IsWithinDistance(const Vec2& p, const Vec2& q, float limit, float* distance) {
  float d = GetDistance(p, q);
  if (distance != nullptr) *distance = d;
  return d <= limit;
}

void SetVec2Normalized(Vec2* out, float x, float y, bool normalise) {
  if (out == nullptr) return;
  float length = GetLengthXY(x, y);
  if (normalise && length != 0.0f) {
    x /= length;
    y /= length;
  }
  *out = {x, y};
}

void NormalizeWithDeadZone(const Vec2& in, Vec2* out, float threshold) {
  if (out == nullptr) return;
  // The zone is a diamond, not a circle: with threshold 0.5, (0.3, 0.3) gets through on its sum of
  // 0.6 although its length is only about 0.42.
  if (threshold > 0.0f && threshold > std::fabs(in.x) + std::fabs(in.y)) {
    *out = {};
    return;
  }
  SetVec2Normalized(out, in.x, in.y, true);
}

void RotateVec2(bool normaliseFirst, Vec2* v, float angle) {
  if (v == nullptr) return;
  // Taken before normalising, since it is what scales the rotated unit vector back up.
  float length = GetVec2Length(*v);
  Vec2 in = *v;
  if (normaliseFirst) SetVec2Normalized(&in, v->x, v->y, true);
  float c = std::cos(angle);
  float s = std::sin(angle);
  // With y growing downwards a positive angle turns counter-clockwise on screen: (1, 0) turned by
  // pi/2 becomes about (0, -1), from right to up.
  Vec2 out{in.x * c + in.y * s, -in.x * s + in.y * c};
  if (normaliseFirst) {
    out.x *= length;
    out.y *= length;
  }
  *v = out;
}

int SnapToGrid(float x, int n) {
  int whole = static_cast<int>(x);
  if (n == 0) return whole;
  // Both steps cut towards zero, so for n = 16, 37.9 gives 32 but -5 gives 0, not -16.
  return n * (whole / n);
}
