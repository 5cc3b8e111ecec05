// The tile sweep: a box moved over the princess map one tile at a time, shortened at the walls of a terrain mask and at the map's borders.
#include <algorithm>
#include <cmath>

#include "modes/princess/map/CPrincessMapCtr.h"

namespace {

constexpr float kTile = static_cast<float>(CPrincessMapCtr::kTileSize);
// A move is swept in at most this many tile steps; anything longer is not a
// step of play and its rest goes unswept rather than recursing without end.
constexpr int kMaxSweepSteps = 256;
constexpr float kFarTile = 1.0e6f;

// The tile a coordinate lies in; left of or above the map the division is
// taken one tile further out. Kept in a range that integer arithmetic on
// neighbours cannot overflow (a NaN counts as tile 0).
int SweepTileOf(float v) {
  float t = v >= 0.0f ? v / kTile : v / kTile - 1.0f;
  if (std::isnan(t)) return 0;
  t = std::clamp(t, -kFarTile, kFarTile);
  return static_cast<int>(t);
}

float SweepSign(float v) { return v > 0.0f ? 1.0f : -1.0f; }

// travelled: how far the copy p already is from where the move started.
bool SweepStep(const CPrincessMapCtr& map, const Vec2& p, const PrincessBox& box, uint32_t mask, Vec2& d,
               bool edges, const Vec2& travelled, int stepsLeft) {
  bool hit = false;
  const int column = SweepTileOf(p.x);
  const int row = SweepTileOf(p.y);
  const float w = map.MapWidth();
  const float h = map.MapHeight();

  if (d.x != 0.0f) {
    Vec2 dx{d.x, 0.0f};
    if (edges) {
      // The band just beyond the border the box is heading for.
      const RectF band = d.x > 0.0f ? RectF{w, -kTile, w + kTile, h + kTile} : RectF{-kTile, -kTile, 0.0f, h + kTile};
      hit |= PushBoxOutOfRectReaching(box, p, band, dx, travelled);
    }
    hit |= map.TestTileReaching(d.x > 0.0f ? column + 1 : column - 1, row, p, box, mask, dx, travelled);
    d.x = dx.x;
  }
  if (d.y != 0.0f) {
    Vec2 dy{0.0f, d.y};
    if (edges) {
      const RectF band = d.y > 0.0f ? RectF{-kTile, h, w + kTile, h + kTile} : RectF{-kTile, -kTile, w + kTile, 0.0f};
      hit |= PushBoxOutOfRectReaching(box, p, band, dy, travelled);
    }
    hit |= map.TestTileReaching(column, d.y > 0.0f ? row + 1 : row - 1, p, box, mask, dy, travelled);
    d.y = dy.y;
  }
  if (d.x != 0.0f && d.y != 0.0f) {
    hit |= map.TestTileReaching(column + (d.x > 0.0f ? 1 : -1), row + (d.y > 0.0f ? 1 : -1), p, box, mask, d,
                                travelled);
  }

  // A move longer than a tile goes on from the next tile along its longer
  // axis, so the tile beyond the neighbour is tested too.
  if ((std::abs(d.x) > kTile || std::abs(d.y) > kTile) && stepsLeft > 0) {
    const bool alongX = std::abs(d.x) >= std::abs(d.y);
    float& component = alongX ? d.x : d.y;
    const float from = alongX ? p.x : p.y;
    if (SweepTileOf(from + component) != SweepTileOf(from)) {
      const float step = SweepSign(component) * kTile;
      Vec2 next = p;
      Vec2 further = travelled;
      (alongX ? next.x : next.y) += step;
      (alongX ? further.x : further.y) += step;
      component -= step;
      hit |= SweepStep(map, next, box, mask, d, edges, further, stepsLeft - 1);
      (alongX ? d.x : d.y) += step;
    }
  }
  return hit;
}

}  // namespace

bool SweepBoxOnMap(const CPrincessMapCtr& map, const Vec2& position, const PrincessBox& box, uint32_t mask,
                   Vec2& displacement, bool withEdges) {
  return SweepStep(map, position, box, mask, displacement, withEdges, Vec2{}, kMaxSweepSteps);
}
