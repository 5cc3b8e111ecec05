// Camera clamp.
#include "runtime/util/CameraClamp.h"

namespace {

Vec2 g_lastTarget;  // only the main thread moves cameras

// The upper bound wins over nothing: a map smaller than the view pins the corner to 0.
float ClampToView(float value, int mapSize, int viewSize) {
  float upper = static_cast<float>(mapSize - viewSize);
  if (value > upper) value = upper;
  if (value < 0.0f) value = 0.0f;
  return value;
}

float ClampLarge(float value, int mapSize, int viewSize) {
  if (mapSize >= viewSize) return ClampToView(value, mapSize, viewSize);
  float low = static_cast<float>((mapSize - viewSize) / 2);
  float high = -low;
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

}  // namespace

void ClampCameraInMap(const MapPixelSize& map, Vec2* out, float targetX, float targetY, float halfWidth,
                      float halfHeight, bool smallView) {
  if (out == nullptr) return;
  Vec2 corner{targetX - halfWidth, targetY - halfHeight};
  if (smallView) {
    *out = {ClampToView(corner.x, map.width, 480), ClampToView(corner.y, map.height, 270)};
    return;
  }
  g_lastTarget = corner;
  *out = {ClampLarge(corner.x, map.width, 1280), ClampLarge(corner.y, map.height, 720)};
}

void GetLastCameraTarget(float* x, float* y) {
  if (x != nullptr) *x = g_lastTarget.x;
  if (y != nullptr) *y = g_lastTarget.y;
}
