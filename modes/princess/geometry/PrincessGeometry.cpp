// The princess battle's view tests, box tests and resolution, terrain lookup, vector turns and stick bits.
#include "modes/princess/geometry/PrincessGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "modes/princess/sprites/PrincessSprite.h"

namespace {
// Holds the battle's shared geometry as free functions, with one registered map view as the only
// state. The view tests take a ground point and a lift that raises it on screen, and answer false
// when there is no map. Boxes are offsets about a position and are placed as absolute edges before
// they are compared. Functions that take a pointer to a vector or a move change it in place.
const PrincessMapView* g_princessMapView = nullptr;

// A box at a position as absolute edges.
RectF PlacedHitBox(const Vec2& at, const RectF& box) {
  return {at.x + box.left, at.y + box.top, at.x + box.right, at.y + box.bottom};
}

// Strict comparisons: boxes that share just an edge do not overlap. ResolveBoxMove needs this,
// since it leaves boxes flush against each other.
bool PlacedHitBoxesOverlap(const RectF& a, const RectF& b) {
  return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

float LargerScaledPictureSide(const TexRect& size, float scale) {
  return std::max(size.width * scale, size.height * scale);
}
}  // namespace

const PrincessMapView* GetPrincessMapView() { return g_princessMapView; }

void SetPrincessMapView(const PrincessMapView* view) { g_princessMapView = view; }

// Clears only the caller's own registration, so an old view that goes away late does not remove
// its successor.
void ClearPrincessMapView(const PrincessMapView* view) {
  if (g_princessMapView == view) g_princessMapView = nullptr;
}

namespace princessgeometry {

bool IsOutsideView(const PrincessMapView* map, const Vec2& point, float lift, float margin) {
  if (map == nullptr) return false;
  const RectF view = map->ViewRect();
  const float y = point.y - lift;
  return point.x < view.left - margin || point.x > view.right + margin || y < view.top - margin ||
         y > view.bottom + margin;
}

bool IsOffScreen(const TexRect& size, const Vec2& point, float lift, float scale) {
  // The margin is twice the longer drawn side: a 32 by 48 picture at scale 2 must be more than 192
  // pixels outside the view.
  return IsOutsideView(GetPrincessMapView(), point, lift, 2.0f * LargerScaledPictureSide(size, scale));
}

bool IsWellInsideView(const TexRect& size, const Vec2& point, float lift, float scale) {
  const PrincessMapView* map = GetPrincessMapView();
  // Needed because IsOutsideView answers false without a map, which the negation below would turn
  // into true.
  if (map == nullptr) return false;
  // A negative margin shrinks the view: a 32 by 48 picture at scale 2 must have its point at least
  // 48 pixels inside each edge.
  return !IsOutsideView(map, point, lift, -0.5f * LargerScaledPictureSide(size, scale));
}

bool IsBoxOutsideView(const Vec2& offset, const Vec2& position, float lift, const TexRect& size, float scale) {
  const PrincessMapView* map = GetPrincessMapView();
  if (map == nullptr) return false;
  // The offset scales about the position along with the size: -16 at scale 2 starts 32 pixels to
  // the left.
  const float x = position.x + offset.x * scale;
  const float y = position.y + offset.y * scale;
  const float w = size.width * scale;
  const float h = size.height * scale;
  const Vec2 corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
  for (const Vec2& corner : corners) {
    if (!IsOutsideView(map, corner, lift, 0.0f)) return false;
  }
  return true;
}

bool IsSpriteFarOffScreen(const PrincessSprite& sprite) {
  // The sprite's height is passed as the lift; the picture's size comes from src.
  return IsOffScreen(sprite.src, {sprite.x, sprite.y}, sprite.height, sprite.scale);
}

bool BoxesOverlapAt(const Vec2& a, const RectF& boxA, const Vec2& b, const RectF& boxB) {
  return PlacedHitBoxesOverlap(PlacedHitBox(a, boxA), PlacedHitBox(b, boxB));
}

bool BoxesOverlap(const PrincessSprite& a, const PrincessSprite& b) {
  return BoxesOverlapAt({a.x, a.y}, a.box, {b.x, b.y}, b.box);
}

bool BoxHitsRect(const PrincessSprite& sprite, const RectF& box, const Vec2& position) {
  return BoxesOverlapAt({sprite.x, sprite.y}, sprite.box, position, box);
}

bool ResolveBoxMove(const Vec2& a, const RectF& boxA, const Vec2& b, const RectF& boxB, Vec2* move) {
  if (move == nullptr) return false;
  const RectF A = PlacedHitBox(a, boxA);
  const RectF B = PlacedHitBox(b, boxB);
  for (;;) {
    const RectF moved{A.left + move->x, A.top + move->y, A.right + move->x, A.bottom + move->y};
    if (!PlacedHitBoxesOverlap(moved, B)) return false;
    // Taken before the move: an axis that already overlapped means the box arrives along the other
    // one, and that other one is corrected.
    const bool xBefore = A.right > B.left && A.left < B.right;
    const bool yBefore = A.bottom > B.top && A.top < B.bottom;
    // Into a corner from a diagonal: the box slides along the side it meets.
    if (!xBefore && !yBefore && move->x != 0.0f && move->y != 0.0f) {
      // With y dropped the next pass finds no overlap, so the loop ends there, returning false
      // although the move was changed.
      move->y = 0.0f;
      continue;
    }
    if (yBefore) {
      // Cuts the move to the gap: with A.right 100, B.left 104 and a move of 10, 4 is left. If A
      // already reaches 110, the result is -6, a push back out.
      if (move->x > 0.0f && (A.right > B.left || A.right + move->x > B.left)) move->x = B.left - A.right;
      else if (move->x < 0.0f && (A.left < B.right || A.left + move->x < B.right)) move->x = B.right - A.left;
    }
    if (xBefore) {
      if (move->y > 0.0f && (A.bottom > B.top || A.bottom + move->y > B.top)) move->y = B.top - A.bottom;
      else if (move->y < 0.0f && (A.top < B.bottom || A.top + move->y < B.bottom)) move->y = B.bottom - A.top;
    }
    // Also reached by boxes that overlap without moving; their zero move stays zero.
    return true;
  }
}

uint32_t TerrainBit(const PrincessMapView* map, float x, float y) {
  if (map == nullptr) return 0;
  const int width = map->WidthInTiles();
  const int height = map->HeightInTiles();
  if (width <= 0 || height <= 0) return 0;
  // Clamped as floats first, so points far outside (or not numbers) stay in range.
  const float column = std::floor(x / static_cast<float>(kTileSize));
  const float row = std::floor(y / static_cast<float>(kTileSize));
  // A value that is not a number fails both comparisons and lands on column 0.
  const int c = column >= static_cast<float>(width - 1) ? width - 1 : (column > 0.0f ? static_cast<int>(column) : 0);
  const int r = row >= static_cast<float>(height - 1) ? height - 1 : (row > 0.0f ? static_cast<int>(row) : 0);
  // One bit per tile kind lets a caller test several kinds with one mask. The & 31 keeps the shift
  // valid, so tiles 5 and 37 both give 32; the 0 returned without a map matches no mask.
  return 1u << (map->CollisionTile(c, r) & 31u);
}

void ClampBoxToView(const Vec2& delta, Vec2* position, const PrincessMapView* map, const Vec2& size, float lift) {
  if (map == nullptr || position == nullptr) return;
  const RectF view = map->ViewRect();
  const float left = position->x + delta.x;
  // The lift counts only in measuring the drawn box; the pushes go to the unlifted position.
  const float top = position->y + delta.y - lift;
  const float right = left + size.x;
  const float bottom = top + size.y;
  if (left < view.left) position->x += view.left - left;
  if (top < view.top) position->y += view.top - top;
  // Measured before the first pushes, so a box wider than the view gets both
  // pushes and keeps its place.
  if (right > view.right) position->x -= right - view.right;
  if (bottom > view.bottom) position->y -= bottom - view.bottom;
}

Vec2 DirFromAngle(float angle) { return {std::cos(angle), std::sin(angle)}; }

float AngleOfVec(const Vec2& v) {
  float angle = std::atan2(v.y, v.x);
  // atan2 can give both pi and -pi for straight left; folding pi over leaves one value and a range
  // from -pi up to, but not including, pi.
  if (angle >= std::numbers::pi_v<float>) angle -= 2.0f * std::numbers::pi_v<float>;
  return angle;
}

// Turns v in place and also returns it. With y growing downward a positive angle turns clockwise
// on screen: {1, 0} by a quarter turn becomes {0, 1}.
Vec2 RotateVec(Vec2* v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  *v = {c * v->x - s * v->y, s * v->x + c * v->y};
  return *v;
}

// The inverse of RotateVec for the same angle, up to rounding.
Vec2 RotateVecBack(Vec2* v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  *v = {c * v->x + s * v->y, c * v->y - s * v->x};
  return *v;
}

// Turns b by the angle of a without any trigonometry, and scales it by a's length, so a should be
// a unit vector for a pure turn: a {0, 1} takes b {1, 0} to {0, 1}.
Vec2 ComplexMul(const Vec2& a, Vec2* b) {
  *b = {a.x * b->x - a.y * b->y, a.x * b->y + b->x * a.y};
  return *b;
}

// The turn the other way: a {0, 1} takes b {0, 1} back to {1, 0}.
Vec2 ComplexMulConj(const Vec2& a, Vec2* b) {
  *b = {a.x * b->x + a.y * b->y, a.x * b->y - b->x * a.y};
  return *b;
}

// Left squared to save the root, so compare it with a squared radius.
float DistSq(const Vec2& a, const Vec2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

int32_t RearmedCountdown(int32_t burstCount, int32_t low, int32_t high) {
  // The result is low itself, not a value from the range; high only decides whether the range is
  // valid. A count of 3 with 10 to 20 gives 10, while a count of 0 or a reversed range gives -1.
  return burstCount > 0 && low <= high ? low : -1;
}

uint32_t StickDirectionBits(const Vec2& combined, Vec2* stick) {
  constexpr float kDeadZoneSquared = 0.64000005f;
  constexpr float kBitThreshold = 0.800000012f;
  // Copied before stick is written, so combined and stick may be the same vector.
  const float x = combined.x;
  const float y = combined.y;
  if (stick != nullptr) {
    // The dead zone is a circle of radius 0.8, while the bits below test each axis alone. {0.7,
    // 0.7} has squared length 0.98 and gives a stick direction, but no bits.
    if (x * x + y * y > kDeadZoneSquared) SetVec2Normalized(stick, x, y, true);
    else *stick = {};
  }
  uint32_t bits = 0;
  if (x > kBitThreshold) bits |= 8u;
  else if (x < -kBitThreshold) bits |= 4u;
  if (y > kBitThreshold) bits |= 2u;
  else if (y < -kBitThreshold) bits |= 1u;
  return bits;
}

}  // namespace princessgeometry
