// Tests of the princess battle's geometry: view and culling tests, box resolution, terrain bits, vector turns and stick bits.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/sprites/PrincessSprite.h"
#include "tests/modes/princess/geometry/FakeMapView.h"

namespace {

using namespace princessgeometry;
using princesstest::FakeMapView;

// Checks the geometry functions, mostly with tables of cases that pair an input with its expected
// result. Functions that depend on the visible area or the tiles get a FakeMapView, either as an
// argument or through the registration it makes when built and drops when destroyed. Where a test
// declares its map therefore matters: calls placed before it check the answer given without a map.
// The box, vector, countdown and stick functions work on their arguments alone.
TEST(PrincessGeometryView, OutsideViewByEdgeLiftAndMargin) {
  FakeMapView map;
  struct Case {
    const char* what;
    Vec2 point;
    float lift;
    float margin;
    bool outside;
  };
  // The view's edges count as inside. The lift is taken from y before the comparison: 280 - 20 =
  // 260 is back above the bottom at 270, while 5 - 6 = -1 is past the top. A margin of -10 moves
  // the left limit in to 10, so x = 5 is out.
  const Case cases[] = {
      {"on the left edge", {0.0f, 100.0f}, 0.0f, 0.0f, false},
      {"just left of it", {-0.01f, 100.0f}, 0.0f, 0.0f, true},
      {"left, inside the margin", {-9.0f, 100.0f}, 0.0f, 10.0f, false},
      {"on the right edge", {480.0f, 100.0f}, 0.0f, 0.0f, false},
      {"right of it", {480.5f, 100.0f}, 0.0f, 0.0f, true},
      {"below, lifted back in", {10.0f, 280.0f}, 20.0f, 0.0f, false},
      {"on the top edge, lifted above it", {10.0f, 5.0f}, 6.0f, 0.0f, true},
      {"a negative margin shrinks the view", {5.0f, 100.0f}, 0.0f, -10.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOutsideView(&map, c.point, c.lift, c.margin), c.outside) << c.what;
  }
  EXPECT_FALSE(IsOutsideView(nullptr, {-1000.0f, 0.0f}, 0.0f, 0.0f)) << "no map";
}

TEST(PrincessGeometryView, CullingTestsUseTheRegisteredMap) {
  const TexRect size{0.0f, 0.0f, 16.0f, 8.0f};  // larger side 32 at scale 2
  EXPECT_FALSE(IsOffScreen(size, {-1000.0f, 0.0f}, 0.0f, 2.0f)) << "no map";
  EXPECT_FALSE(IsWellInsideView(size, {240.0f, 135.0f}, 0.0f, 2.0f)) << "no map";
  EXPECT_FALSE(IsBoxOutsideView({0.0f, 0.0f}, {-1000.0f, 0.0f}, 0.0f, size, 2.0f)) << "no map";
  {
    FakeMapView map;
    EXPECT_FALSE(IsOffScreen(size, {-64.0f, 100.0f}, 0.0f, 2.0f)) << "margin is twice the larger side";
    EXPECT_TRUE(IsOffScreen(size, {-64.5f, 100.0f}, 0.0f, 2.0f));
    EXPECT_TRUE(IsWellInsideView(size, {16.0f, 16.0f}, 0.0f, 2.0f)) << "half the larger side in";
    EXPECT_FALSE(IsWellInsideView(size, {15.5f, 100.0f}, 0.0f, 2.0f));
    // The box runs from position + offset x scale over size x scale.
    EXPECT_TRUE(IsBoxOutsideView({-8.0f, -4.0f}, {-17.0f, 100.0f}, 0.0f, size, 2.0f));
    // Here the box starts at -15 - 8 * 2 = -31 and ends at -31 + 32 = 1, just inside the view;
    // from -17 it ended at -1.
    EXPECT_FALSE(IsBoxOutsideView({-8.0f, -4.0f}, {-15.0f, 100.0f}, 0.0f, size, 2.0f)) << "right corners inside";
    // This box runs from (-20, -10) to (80, 90), so a test of its top-left corner alone would drop
    // something visible.
    EXPECT_FALSE(IsBoxOutsideView({0.0f, 0.0f}, {-20.0f, -10.0f}, 0.0f, {0, 0, 100.0f, 100.0f}, 1.0f))
        << "only the bottom-right corner inside";
  }
  EXPECT_FALSE(IsOffScreen(size, {-1000.0f, 0.0f}, 0.0f, 2.0f)) << "the map cleared itself";

  PrincessSprite sprite;
  sprite.src = size;
  sprite.scale = 2.0f;
  sprite.x = 100.0f;
  sprite.y = 400.0f;
  EXPECT_FALSE(IsSpriteFarOffScreen(sprite)) << "no map";
  // Declared only now, so that the check above runs without a map. The lower limit is 270 + 64 =
  // 334: y = 400 is past it, 400 - 80 = 320 is not.
  FakeMapView map;
  EXPECT_TRUE(IsSpriteFarOffScreen(sprite)) << "more than 64 below the view";
  sprite.height = 80.0f;
  EXPECT_FALSE(IsSpriteFarOffScreen(sprite)) << "lifted back within the margin";
}

TEST(PrincessGeometryBoxes, TouchingBoxesDoNotOverlap) {
  PrincessSprite a;
  PrincessSprite b;
  a.box = b.box = {-5.0f, -5.0f, 5.0f, 5.0f};
  struct Case {
    float bx, by;
    bool overlap;
  };
  // Both boxes are 10 wide and high, so at a distance of 10 they share just an edge, or a corner
  // at (-10, -10).
  const Case cases[] = {{10.0f, 0.0f, false}, {9.9f, 0.0f, true}, {0.0f, 10.0f, false},
                        {0.0f, -9.9f, true},  {9.9f, 9.9f, true}, {-10.0f, -10.0f, false}};
  for (const Case& c : cases) {
    b.x = c.bx;
    b.y = c.by;
    EXPECT_EQ(BoxesOverlap(a, b), c.overlap) << c.bx << ", " << c.by;
    // The same box given as a plain rectangle and a position has to bring the same answer.
    EXPECT_EQ(BoxHitsRect(a, b.box, {c.bx, c.by}), c.overlap) << c.bx << ", " << c.by;
  }
}

TEST(PrincessGeometryBoxes, ResolveMoveStopsSlidesAndPushesOut) {
  const RectF box{-5.0f, -5.0f, 5.0f, 5.0f};
  const Vec2 wall{20.0f, 0.0f};  // spans x 15-25, y -5-5
  struct Case {
    const char* what;
    Vec2 from;
    Vec2 move;
    bool hit;
    Vec2 after;
  };
  // A stop is flush: moving right, 0 + 10 + 5 = 15 is the wall's left side. The axis that is not
  // blocked keeps its full move, as in the slide. At the corner x alone passes above the wall, y
  // is then dropped to 0 rather than trimmed, and no hit is reported. A box that starts 2 deep in
  // the wall gets a move of -2, against the wanted direction.
  const Case cases[] = {
      {"clear of the wall", {0.0f, 0.0f}, {4.0f, 0.0f}, false, {4.0f, 0.0f}},
      {"right into it stops flush", {0.0f, 0.0f}, {12.0f, 0.0f}, true, {10.0f, 0.0f}},
      {"left into it stops flush", {40.0f, 0.0f}, {-12.0f, 0.0f}, true, {-10.0f, 0.0f}},
      {"down into it", {20.0f, -20.0f}, {0.0f, 15.0f}, true, {0.0f, 10.0f}},
      {"up into it", {20.0f, 20.0f}, {0.0f, -15.0f}, true, {0.0f, -10.0f}},
      {"slides along its side", {0.0f, 2.0f}, {12.0f, 3.0f}, true, {10.0f, 3.0f}},
      {"diagonal into the corner keeps x, loses y", {8.0f, -12.0f}, {4.0f, 4.0f}, false, {4.0f, 0.0f}},
      {"already inside is pushed back out", {12.0f, 0.0f}, {1.0f, 0.0f}, true, {-2.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Vec2 move = c.move;
    EXPECT_EQ(ResolveBoxMove(c.from, box, wall, box, &move), c.hit) << c.what;
    EXPECT_FLOAT_EQ(move.x, c.after.x) << c.what;
    EXPECT_FLOAT_EQ(move.y, c.after.y) << c.what;
  }
  EXPECT_FALSE(ResolveBoxMove({0.0f, 0.0f}, box, wall, box, nullptr));
}

TEST(PrincessGeometryMap, TerrainBitClampsIntoTheMap) {
  EXPECT_EQ(TerrainBit(nullptr, 10.0f, 10.0f), 0u);
  FakeMapView map;
  EXPECT_EQ(TerrainBit(&map, 10.0f, 10.0f), 0u) << "a map of no tiles";
  map.NumberTiles(5, 8);  // tile (c, r) = 5r + c
  struct Case {
    const char* what;
    float x, y;
    int column, row;
  };
  // Tiles are 32 a side: 70 / 32 gives column 2 and 40 / 32 row 1, hence tile 5 + 2 = 7 and bit 1
  // << 7. Not-a-number has to be settled before it becomes an index, since converting it to an
  // integer is undefined in C++.
  const Case cases[] = {
      {"inside", 70.0f, 40.0f, 2, 1},
      {"negative x reads column 0", -0.5f, 40.0f, 0, 1},
      {"beyond the right edge reads the last column", 5000.0f, 40.0f, 4, 1},
      {"beyond the bottom reads the last row", 40.0f, 1e9f, 1, 7},
      {"negative y reads row 0", 40.0f, -33.0f, 1, 0},
      {"not a number reads the first tile", std::nanf(""), std::nanf(""), 0, 0},
  };
  for (const Case& c : cases) {
    const uint32_t tile = static_cast<uint32_t>(c.row * 5 + c.column);
    EXPECT_EQ(TerrainBit(&map, c.x, c.y), 1u << (tile & 31u)) << c.what;
    // The bit alone does not show which tile was read: 36 & 31 is 4, so tiles 4 and 36 share one.
    // The cell the fake recorded settles it.
    EXPECT_EQ(map.lastColumn, c.column) << c.what;
    EXPECT_EQ(map.lastRow, c.row) << c.what;
  }
  // 37 & 31 = 5, and 1 << 5 = 32.
  map.tiles[0] = 37;
  EXPECT_EQ(TerrainBit(&map, 1.0f, 1.0f), 32u) << "a tile's low five bits";
}

TEST(PrincessGeometryMap, ClampBoxIntoView) {
  FakeMapView map;
  struct Case {
    const char* what;
    Vec2 position;
    Vec2 size;
    float lift;
    Vec2 after;
  };
  // The position is the box's top-left corner here, as the offset passed is zero. With a lift of
  // 15 the top is at 10 - 15 = -5, so y grows by 5 to 15. In the last row the box sticks out by 10
  // on both sides; both corrections come from the original position and cancel out.
  const Case cases[] = {
      {"inside stays", {100.0f, 100.0f}, {20.0f, 20.0f}, 0.0f, {100.0f, 100.0f}},
      {"left and above come in", {-30.0f, -5.0f}, {20.0f, 20.0f}, 0.0f, {0.0f, 0.0f}},
      {"right and below come in", {470.0f, 260.0f}, {20.0f, 20.0f}, 0.0f, {460.0f, 250.0f}},
      {"the lift raises the box", {100.0f, 10.0f}, {20.0f, 20.0f}, 15.0f, {100.0f, 15.0f}},
      {"wider than the view: both edges pushed, measured before", {-10.0f, 100.0f}, {500.0f, 20.0f}, 0.0f, {-10.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    Vec2 p = c.position;
    ClampBoxToView({0.0f, 0.0f}, &p, &map, c.size, c.lift);
    EXPECT_FLOAT_EQ(p.x, c.after.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.after.y) << c.what;
  }
  Vec2 p{-30.0f, 0.0f};
  ClampBoxToView({0.0f, 0.0f}, &p, nullptr, {20.0f, 20.0f}, 0.0f);
  EXPECT_FLOAT_EQ(p.x, -30.0f) << "no map";
}

TEST(PrincessGeometryVectors, AnglesAndTurns) {
  constexpr float pi = std::numbers::pi_v<float>;
  // Straight left is -pi, where std::atan2(0, -1) would give +pi; code that compares angles has to
  // allow for the sign.
  EXPECT_FLOAT_EQ(AngleOfVec({-1.0f, 0.0f}), -pi);
  EXPECT_FLOAT_EQ(AngleOfVec({0.0f, 1.0f}), pi / 2);
  const Vec2 d = DirFromAngle(pi / 2);
  EXPECT_NEAR(d.x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(d.y, 1.0f);

  Vec2 v{1.0f, 0.0f};
  // RotateVec changes its argument as well as returning the result, so v itself is turned for the
  // checks below.
  const Vec2 turned = RotateVec(&v, pi / 2);
  EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  RotateVecBack(&v, pi / 2);
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.y, 0.0f, 1e-6f);

  // A quarter turn composed with itself is a half turn; in the frame of the
  // quarter turn the half turn is a quarter turn again.
  const Vec2 quarter{0.0f, 1.0f};
  Vec2 b = quarter;
  // The second argument takes the product: i * i = -1. The conjugate form then undoes one quarter
  // turn, -1 * -i = i.
  ComplexMul(quarter, &b);
  EXPECT_FLOAT_EQ(b.x, -1.0f);
  EXPECT_FLOAT_EQ(b.y, 0.0f);
  ComplexMulConj(quarter, &b);
  EXPECT_FLOAT_EQ(b.x, 0.0f);
  EXPECT_FLOAT_EQ(b.y, 1.0f);
  EXPECT_FLOAT_EQ(DistSq({1.0f, 2.0f}, {4.0f, 6.0f}), 25.0f);
}

TEST(PrincessGeometryEnemies, CountdownRearm) {
  struct Case {
    int32_t bursts, low, high, countdown;
  };
  // A burst count above 0 with a range in order gives the low end, also when both ends are equal.
  // A count of 0 or less, or a low end above the high one, gives -1.
  const Case cases[] = {{1, 30, 60, 30}, {3, 45, 45, 45}, {0, 30, 60, -1}, {-2, 30, 60, -1}, {1, 60, 30, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(RearmedCountdown(c.bursts, c.low, c.high), c.countdown) << c.bursts << " " << c.low << " " << c.high;
  }
}

TEST(PrincessGeometryInput, StickBitsComeFromTheVectorAsItIs) {
  struct Case {
    const char* what;
    Vec2 combined;
    uint32_t bits;
    Vec2 stick;
  };
  const float r = std::sqrt(0.5f);
  // A bit needs a component beyond 0.8 in the vector as passed in, while the stick is scaled to
  // length 1. So (-1.5, -1.5) raises two bits although its scaled parts are only about -0.71.
  // (0.5, 0.5) has length 0.71 and falls in the dead zone; (0.7, 0.7) with 0.99 does not.
  const Case cases[] = {
      {"(0.7, 0.7) moves but raises no bit", {0.7f, 0.7f}, 0u, {r, r}},
      {"inside the dead zone", {0.5f, 0.5f}, 0u, {0.0f, 0.0f}},
      {"right", {0.81f, 0.0f}, 8u, {1.0f, 0.0f}},
      {"exactly 0.8 raises nothing", {0.8f, 0.6f}, 0u, {0.8f, 0.6f}},
      {"key and stick up-left add up", {-1.5f, -1.5f}, 4u | 1u, {-r, -r}},
      {"down", {0.0f, 1.0f}, 2u, {0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a stick left unwritten in the dead zone would show.
    Vec2 stick{9.0f, 9.0f};
    EXPECT_EQ(StickDirectionBits(c.combined, &stick), c.bits) << c.what;
    EXPECT_NEAR(stick.x, c.stick.x, 1e-5f) << c.what;
    EXPECT_NEAR(stick.y, c.stick.y, 1e-5f) << c.what;
  }
}

}  // namespace
