// cMovableNode: a 2-D position with timed moves towards a target and clamping into bounds, stepped once a frame.
#pragma once

#include <cstdint>

#include "runtime/util/Geometry.h"

class cMovableNode {
 public:
  static constexpr int32_t kForever = -1;

  cMovableNode() = default;
  virtual ~cMovableNode() = default;

  // Everything 0, bounds and box off.
  void Reset();
  // A node built in storage that another record holds (an array of records
  // each carrying a node among plain words): everything 0, bounds and box off.
  // The storage must be suitably sized and aligned for a node.
  static cMovableNode* InitInPlace(void* storage);
  // Ends a node that InitInPlace built; the storage stays its holder's. Null does nothing.
  static void DestroyInPlace(cMovableNode* node);
  // Takes over another node's whole state: bounds and box with their flags,
  // position, previous position, target, velocity and frames left.
  void CopyFrom(const cMovableNode& source);
  void SetBounds(float left, float top, float right, float bottom);
  // Extents from the position to the box's edges (left and top usually negative).
  void SetBox(float left, float top, float right, float bottom);

  // Jumps there and stops.
  void SetPos(float x, float y);
  void SetPosVec(const Vec2& point) { SetPos(point.x, point.y); }
  // One coordinate; with stop the node stops where it now is.
  void SetX(float x, bool stop);
  void SetY(float y, bool stop);
  // Shifts and stops.
  void MoveX(float dx);
  void MoveY(float dy);
  void MoveAlong(const Vec2& direction, float distance);
  // Shifts without disturbing a running move.
  void Translate(const Vec2& delta);
  void Stop();
  void MoveForever(const Vec2& velocity);
  // Moves reaching their target after frames updates; 0 frames sets the target
  // but does not move.
  void MoveByVec(const Vec2& delta, int32_t frames);
  void MoveToVec(const Vec2& point, int32_t frames);
  void MoveDir(const Vec2& direction, float distance, int32_t frames);
  // At speed pixels a frame, arriving exactly on the target; a target less than
  // one step away, or a speed that is not positive, leaves the node stopped
  // where it is (the target is still recorded).
  void MoveToSpeed(float x, float y, float speed);

  // One frame's step, then the clamp into the bounds: -1 when it clamped, else 0.
  // A clamp does not stop a running move.
  int Update();

  bool IsMoving() const { return framesLeft != 0; }

  // The short forms the battle modes' actors are driven with.
  // The box when it is on, else null.
  const RectF* GetBox() const { return boxOn ? &box : nullptr; }
  const RectF& GetBounds() const { return bounds; }
  void DisableBounds() { boundsOn = false; }
  void SetSpeed(float vx, float vy) { MoveForever({vx, vy}); }
  void MoveBy(float dx, float dy, int32_t frames) { MoveByVec({dx, dy}, frames); }
  void MoveTo(float toX, float toY, int32_t frames) { MoveToVec({toX, toY}, frames); }

  bool boundsOn = false;
  RectF bounds;
  bool boxOn = false;
  RectF box;
  float x = 0.0f;
  float y = 0.0f;
  float prevX = 0.0f;
  float prevY = 0.0f;
  float targetX = 0.0f;
  float targetY = 0.0f;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  // 0 stopped, kForever moves until stopped, n > 0 arrives after n more updates.
  int32_t framesLeft = 0;

 private:
  void StartMove(float targetX, float targetY, float deltaX, float deltaY, int32_t frames);
  void StopHere();
  bool Clamp();
};
