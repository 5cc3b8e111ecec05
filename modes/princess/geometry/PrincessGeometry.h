// The princess battle's shared geometry: view and culling tests, hit boxes, box resolution, terrain bits, 2-D vector turns and the stick's direction bits.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

struct PrincessSprite;

// What the princess objects read of the running map: its visible area, its
// collision tiles and its trip. The map controller implements it and makes
// itself the registered view while it exists (SetPrincessMapView), beside its
// registry entry.
class PrincessMapView {
 public:
  virtual ~PrincessMapView() = default;
  // left, top, right, bottom in map pixels.
  virtual RectF ViewRect() const = 0;
  virtual int WidthInTiles() const = 0;
  virtual int HeightInTiles() const = 0;
  // The collision layer's tile at a column and row inside the map.
  virtual uint32_t CollisionTile(int column, int row) const = 0;
  // The stage's scroll direction (0 right, 1 left, 2 down, 3 up) and whether
  // the map runs its return trip.
  virtual int ScrollDirection() const = 0;
  virtual bool OnReturnTrip() const = 0;
  virtual Vec2 CameraCentre() const = 0;
  // How far the princess was carried by the scroll this frame.
  virtual Vec2 ScrollStep() const = 0;
};

// The registered view, or null while no map runs.
const PrincessMapView* GetPrincessMapView();
// The map controller registers itself with its pointer and clears it with null;
// a clear by another view than the registered one is ignored.
void SetPrincessMapView(const PrincessMapView* view);
void ClearPrincessMapView(const PrincessMapView* view);

namespace princessgeometry {

inline constexpr int kTileSize = 32;
inline constexpr int kCollisionLayer = 2;

// ---- view tests; each is false without a map ----
// The point (its y lifted) lies outside the view widened by the margin on every side.
bool IsOutsideView(const PrincessMapView* map, const Vec2& point, float lift, float margin);
// Far enough out that nothing of an object of that size (its third and fourth
// values the width and height) at that scale can show.
bool IsOffScreen(const TexRect& size, const Vec2& point, float lift, float scale);
// Inside the view shrunk by half the object's larger scaled side.
bool IsWellInsideView(const TexRect& size, const Vec2& point, float lift, float scale);
// All four corners of the drawn box are outside the view.
bool IsBoxOutsideView(const Vec2& offset, const Vec2& position, float lift, const TexRect& size, float scale);

// The same tests on a sprite: far off screen by its own picture, at its
// position and height.
bool IsSpriteFarOffScreen(const PrincessSprite& sprite);

// ---- boxes; touching boxes do not overlap ----
bool BoxesOverlapAt(const Vec2& a, const RectF& boxA, const Vec2& b, const RectF& boxB);
bool BoxesOverlap(const PrincessSprite& a, const PrincessSprite& b);
bool BoxHitsRect(const PrincessSprite& sprite, const RectF& box, const Vec2& position);
// Shortens *move so that box a, moved, stops flush against box b; a box
// already inside is pushed back out along its axis of approach. True when the
// moved box would have overlapped.
bool ResolveBoxMove(const Vec2& a, const RectF& boxA, const Vec2& b, const RectF& boxB, Vec2* move);

// ---- map ----
// 1 << (low five bits of the collision tile under the point), the point
// clamped into the map; 0 without a map or for a map of no tiles.
uint32_t TerrainBit(const PrincessMapView* map, float x, float y);
// Pushes the box [position + delta, position + delta + size] (its y lifted)
// inside the view; nothing without a map.
void ClampBoxToView(const Vec2& delta, Vec2* position, const PrincessMapView* map, const Vec2& size, float lift);

// ---- vectors; angles in radians ----
Vec2 DirFromAngle(float angle);
// atan2 in [-pi, pi).
float AngleOfVec(const Vec2& v);
Vec2 RotateVec(Vec2* v, float angle);
Vec2 RotateVecBack(Vec2* v, float angle);
// b turned by a, both read as complex numbers.
Vec2 ComplexMul(const Vec2& a, Vec2* b);
// b expressed in the frame of a.
Vec2 ComplexMulConj(const Vec2& a, Vec2* b);
float DistSq(const Vec2& a, const Vec2& b);

// The countdown an enemy's action waits on once it has run out: the low
// bound while bursts are left and the bounds are in order, else -1.
int32_t RearmedCountdown(int32_t burstCount, int32_t low, int32_t high);

// The direction bits (1 up, 2 down, 4 left, 8 right) of the combined
// keyboard and stick vector, taken from the vector as it is; the stick's unit
// vector goes to *stick (zero inside the dead zone).
uint32_t StickDirectionBits(const Vec2& combined, Vec2* stick);

}  // namespace princessgeometry
