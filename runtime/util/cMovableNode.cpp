// Movable node.
#include "runtime/util/cMovableNode.h"

#include <cmath>
#include <limits>
#include <new>

void cMovableNode::Reset() { *this = cMovableNode(); }

cMovableNode* cMovableNode::InitInPlace(void* storage) {
  return storage != nullptr ? new (storage) cMovableNode() : nullptr;
}

void cMovableNode::DestroyInPlace(cMovableNode* node) {
  if (node != nullptr) node->~cMovableNode();
}

void cMovableNode::CopyFrom(const cMovableNode& source) {
  if (&source == this) return;
  boundsOn = source.boundsOn;
  bounds = source.bounds;
  boxOn = source.boxOn;
  box = source.box;
  x = source.x;
  y = source.y;
  prevX = source.prevX;
  prevY = source.prevY;
  targetX = source.targetX;
  targetY = source.targetY;
  velocityX = source.velocityX;
  velocityY = source.velocityY;
  framesLeft = source.framesLeft;
}

void cMovableNode::SetBounds(float left, float top, float right, float bottom) {
  bounds = {left, top, right, bottom};
  boundsOn = true;
}

void cMovableNode::SetBox(float left, float top, float right, float bottom) {
  box = {left, top, right, bottom};
  boxOn = true;
}

void cMovableNode::StopHere() {
  framesLeft = 0;
  targetX = x;
  targetY = y;
}

void cMovableNode::SetPos(float newX, float newY) {
  prevX = x;
  prevY = y;
  x = newX;
  y = newY;
  StopHere();
}

void cMovableNode::SetX(float newX, bool stop) {
  prevX = x;
  prevY = y;
  x = newX;
  if (stop) StopHere();
}

void cMovableNode::SetY(float newY, bool stop) {
  prevX = x;
  prevY = y;
  y = newY;
  if (stop) StopHere();
}

void cMovableNode::MoveX(float dx) {
  x += dx;
  StopHere();
}

void cMovableNode::MoveY(float dy) {
  y += dy;
  StopHere();
}

void cMovableNode::MoveAlong(const Vec2& direction, float distance) {
  x += direction.x * distance;
  y += direction.y * distance;
  StopHere();
}

void cMovableNode::Translate(const Vec2& delta) {
  prevX = x;
  prevY = y;
  x += delta.x;
  y += delta.y;
}

void cMovableNode::Stop() { StopHere(); }

void cMovableNode::MoveForever(const Vec2& velocity) {
  framesLeft = kForever;
  velocityX = velocity.x;
  velocityY = velocity.y;
}

void cMovableNode::StartMove(float toX, float toY, float deltaX, float deltaY, int32_t frames) {
  targetX = toX;
  targetY = toY;
  framesLeft = frames;
  // With no frames the node stays; the velocity is the undivided delta.
  float n = frames != 0 ? static_cast<float>(frames) : 1.0f;
  velocityX = deltaX / n;
  velocityY = deltaY / n;
}

void cMovableNode::MoveByVec(const Vec2& delta, int32_t frames) {
  StartMove(x + delta.x, y + delta.y, delta.x, delta.y, frames);
}

void cMovableNode::MoveToVec(const Vec2& point, int32_t frames) {
  StartMove(point.x, point.y, point.x - x, point.y - y, frames);
}

void cMovableNode::MoveDir(const Vec2& direction, float distance, int32_t frames) {
  float dx = direction.x * distance;
  float dy = direction.y * distance;
  StartMove(x + dx, y + dy, dx, dy, frames);
}

void cMovableNode::MoveToSpeed(float toX, float toY, float speed) {
  targetX = toX;
  targetY = toY;
  float dx = toX - x;
  float dy = toY - y;
  float distance = std::sqrt(dx * dx + dy * dy);
  framesLeft = 0;
  // A speed of 0 never covers a step, like a target nearer than one step: the
  // node stays put. A negative speed would count frames below zero, which would
  // mean "forever" backwards; it stays put too.
  if (!(speed > 0.0f)) return;
  double steps = std::trunc(static_cast<double>(distance) / static_cast<double>(speed));
  if (!(steps >= 1.0)) return;
  constexpr double kMaxFrames = std::numeric_limits<int32_t>::max();
  framesLeft = static_cast<int32_t>(steps < kMaxFrames ? steps : kMaxFrames);
  velocityX = dx / distance * speed;
  velocityY = dy / distance * speed;
}

int cMovableNode::Update() {
  prevX = x;
  prevY = y;
  if (framesLeft != 0) {
    x += velocityX;
    y += velocityY;
    if (framesLeft == 1) {
      x = targetX;
      y = targetY;
      framesLeft = 0;
    } else if (framesLeft > 0) {
      // Other negative counts move forever like kForever; they are left alone
      // rather than counted down towards overflow.
      --framesLeft;
    }
  }
  return boundsOn && Clamp() ? -1 : 0;
}

bool cMovableNode::Clamp() {
  // Without the box the point itself is tested, but the correction still
  // subtracts the extents (zero unless a box was ever set).
  float testLeft = boxOn ? box.left : 0.0f;
  float testTop = boxOn ? box.top : 0.0f;
  float testRight = boxOn ? box.right : 0.0f;
  float testBottom = boxOn ? box.bottom : 0.0f;
  bool clamped = false;
  if (bounds.left > x + testLeft) {
    x = bounds.left - box.left;
    clamped = true;
  } else if (bounds.right < x + testRight) {
    x = bounds.right - box.right;
    clamped = true;
  }
  if (bounds.top > y + testTop) {
    y = bounds.top - box.top;
    clamped = true;
  } else if (bounds.bottom < y + testBottom) {
    y = bounds.bottom - box.bottom;
    clamped = true;
  }
  return clamped;
}
