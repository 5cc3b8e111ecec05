// The tile sweep and its push-out: moves stop at walls of the mask, long moves cannot tunnel, the borders hold with edges on, wild displacements end; and the sample map the sweep runs on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modes/princess/map/CPrincessMapCtr.h"
#include "tests/modes/princess/map/PrincessMapFixture.h"
#include "tools/sample/SamplePrincessMap.h"
#include "tools/sample/SampleTree.h"

namespace {

constexpr uint32_t kWallBit = 1u << 1;
constexpr uint8_t kWallTile = 1;
constexpr PrincessBox kBox{-8.0f, -8.0f, 8.0f, 8.0f};

// Where the box's side facing the move ends up.
float LeadingSide(const Vec2& start, const Vec2& move, const Vec2& d) {
  if (move.x != 0.0f) return start.x + d.x + (move.x > 0.0f ? kBox.right : kBox.left);
  return start.y + d.y + (move.y > 0.0f ? kBox.bottom : kBox.top);
}

class PrincessTileSweepTest : public princessmaptest::PrincessMapFixture {
 protected:
  // A 12 x 12 map of ground with walls at these cells.
  CPrincessMapCtr& MapWithWalls(std::initializer_list<std::pair<int, int>> walls, uint8_t wallTile = kWallTile) {
    hgtools::TileMapWriter tiles(12, 12);
    for (const auto& [x, y] : walls) tiles.Set(CMapChip::kCollision, x, y, wallTile);
    WriteMap("sweep.map", tiles);
    map_ = std::make_unique<CPrincessMapCtr>();
    EXPECT_TRUE(map_->Load("sweep.map", PRINCESS_MAPSETTING::kRight));
    return *map_;
  }

  std::unique_ptr<CPrincessMapCtr> map_;
};

TEST(PrincessPushBoxOutOfRect, ShortensTheMoveAtTheSideItMeets) {
  const RectF rect{100.0f, 100.0f, 132.0f, 132.0f};
  struct Case {
    Vec2 position, move, expected;
    bool contact;
  };
  const Case cases[] = {
      {{80, 116}, {20, 0}, {12, 0}, true},      // from the left
      {{150, 116}, {-20, 0}, {-10, 0}, true},   // from the right
      {{116, 80}, {0, 30}, {0, 12}, true},      // from above
      {{116, 150}, {0, -30}, {0, -10}, true},   // from below
      {{80, 116}, {12, 0}, {12, 0}, false},     // touching is no overlap
      {{80, 80}, {20, 20}, {12, 20}, true},     // a corner: both gaps 12, x met last
      {{80, 90}, {20, 20}, {12, 20}, true},     // x apart for longer: its side is met
      {{90, 80}, {20, 20}, {20, 12}, true},     // y apart for longer
      {{80, 200}, {20, 0}, {20, 0}, false},     // passing by
      {{116, 116}, {5, 5}, {5, 5}, true},       // deep inside: left free to leave
      {{116, 136}, {0, -30}, {0, 4}, true},     // 4 px in, moving 30 up: back out below
      {{96, 116}, {10, 3}, {-4, 3}, true},      // 4 px in from the left
  };
  for (const Case& c : cases) {
    Vec2 d = c.move;
    EXPECT_EQ(PushBoxOutOfRect(kBox, c.position, rect, d), c.contact) << c.position.x << "," << c.position.y;
    EXPECT_FLOAT_EQ(d.x, c.expected.x) << c.position.x << "," << c.position.y;
    EXPECT_FLOAT_EQ(d.y, c.expected.y) << c.position.x << "," << c.position.y;
  }
}

// 100 px never tunnel a wall: from every start in the first tile, against a
// one-tile wall at any distance, in all four directions.
TEST_F(PrincessTileSweepTest, AHundredPixelMoveStopsAtAOneTileWall) {
  struct Case {
    Vec2 start;
    Vec2 move;
    std::pair<int, int> wall;
    float limit;  // the furthest the box's leading side may reach
  };
  const Case cases[] = {
      {{16, 176}, {100, 0}, {2, 5}, 64},   {{16, 176}, {100, 0}, {3, 5}, 96},  {{20, 176}, {100, 0}, {1, 5}, 32},
      {{40, 176}, {100, 0}, {4, 5}, 128},  {{368, 176}, {-100, 0}, {9, 5}, 320},
      {{368, 176}, {-100, 0}, {8, 5}, 288}, {{176, 16}, {0, 100}, {5, 2}, 64},  {{176, 368}, {0, -100}, {5, 9}, 320},
      // Starting on a tile's edge, the box reaches into the tile after next
      // while the sweep is a tile short of it.
      {{176, 192}, {0, -100}, {5, 2}, 96}, {{192, 176}, {-100, 0}, {2, 5}, 96}, {{192, 176}, {-130, 0}, {1, 5}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start.x << "," << c.start.y << " wall " << c.wall.first << ","
                                    << c.wall.second);
    CPrincessMapCtr& map = MapWithWalls({c.wall});
    Vec2 d = c.move;
    EXPECT_TRUE(SweepBoxOnMap(map, c.start, kBox, kWallBit, d, false));
    EXPECT_FLOAT_EQ(LeadingSide(c.start, c.move, d), c.limit);
  }
}

TEST_F(PrincessTileSweepTest, TerrainOutsideTheMaskAndOpenGroundLetTheMovePass) {
  CPrincessMapCtr& map = MapWithWalls({{3, 5}});
  Vec2 d{100.0f, 0.0f};
  EXPECT_FALSE(SweepBoxOnMap(map, {16, 176}, kBox, princessterrain::kGrass, d, false)) << "walls not in the mask";
  EXPECT_FLOAT_EQ(d.x, 100.0f);
  d = {100.0f, 0.0f};
  EXPECT_FALSE(SweepBoxOnMap(map, {16, 240}, kBox, kWallBit, d, false)) << "another row";
  EXPECT_FLOAT_EQ(d.x, 100.0f);
  d = {20.0f, 10.0f};
  EXPECT_FALSE(SweepBoxOnMap(map, {176, 176}, kBox, kWallBit, d, true));
  EXPECT_FLOAT_EQ(d.x, 20.0f);
  EXPECT_FLOAT_EQ(d.y, 10.0f);
}

TEST_F(PrincessTileSweepTest, TileThirtySevenBlocksAsBitThirtyTwo) {
  CPrincessMapCtr& map = MapWithWalls({{3, 5}}, 37);
  Vec2 d{100.0f, 0.0f};
  EXPECT_FALSE(SweepBoxOnMap(map, {16, 176}, kBox, 1u << 37 % 32 << 1, d, false)) << "bit 64 is not its bit";
  d = {100.0f, 0.0f};
  EXPECT_TRUE(SweepBoxOnMap(map, {16, 176}, kBox, 32u, d, false));
  EXPECT_FLOAT_EQ(16.0f + d.x + kBox.right, 96.0f);
}

TEST_F(PrincessTileSweepTest, DiagonalMovesStopAtACornerTile) {
  CPrincessMapCtr& map = MapWithWalls({{6, 6}});
  Vec2 d{20.0f, 20.0f};
  // The box's corner at (184, 184) heads into the tile at (192, 192).
  EXPECT_TRUE(SweepBoxOnMap(map, {176, 176}, kBox, kWallBit, d, false));
  EXPECT_TRUE(d.x <= 8.0f || d.y <= 8.0f) << d.x << "," << d.y;
}

TEST_F(PrincessTileSweepTest, WithEdgesTheMapsBordersHold) {
  CPrincessMapCtr& map = MapWithWalls({});
  struct Case {
    Vec2 start, move;
    Vec2 withEdges;
  };
  const Case cases[] = {
      {{16, 176}, {-100, 0}, {-8, 0}},
      {{368, 176}, {100, 0}, {8, 0}},
      {{176, 16}, {0, -100}, {0, -8}},
      {{176, 368}, {0, 100}, {0, 8}},
  };
  for (const Case& c : cases) {
    Vec2 d = c.move;
    EXPECT_FALSE(SweepBoxOnMap(map, c.start, kBox, kWallBit, d, false));
    EXPECT_FLOAT_EQ(d.x, c.move.x) << "no edges: the border tiles are ground";
    d = c.move;
    EXPECT_TRUE(SweepBoxOnMap(map, c.start, kBox, kWallBit, d, true));
    EXPECT_FLOAT_EQ(d.x, c.withEdges.x);
    EXPECT_FLOAT_EQ(d.y, c.withEdges.y);
  }
}

TEST_F(PrincessTileSweepTest, WildDisplacementsEndWithoutAnOverrun) {
  CPrincessMapCtr& map = MapWithWalls({{3, 5}});
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec2 moves[] = {{1e9f, 0}, {-1e9f, 1e9f}, {inf, 0}, {0, -inf}, {nan, 5}, {5, nan}, {1e5f, 3e4f}};
  for (const Vec2& move : moves) {
    Vec2 d = move;
    SweepBoxOnMap(map, {16, 176}, kBox, kWallBit, d, true);
    SweepBoxOnMap(map, {-1e30f, inf}, kBox, kWallBit, d, true);
  }
  // A far move along the wall's row still stops at it.
  Vec2 d{1e6f, 0.0f};
  EXPECT_TRUE(SweepBoxOnMap(map, {16, 176}, kBox, kWallBit, d, false));
  EXPECT_FLOAT_EQ(16.0f + d.x + kBox.right, 96.0f);
  // An unloaded map hits nothing.
  CPrincessMapCtr empty;
  d = {50.0f, 50.0f};
  EXPECT_FALSE(SweepBoxOnMap(empty, {16, 16}, kBox, kWallBit, d, false));
}

}  // namespace

namespace {

// The sample data carries the map and the sheets where the controller looks
// for them, and its map shows every terrain between two walls.
TEST_F(PrincessTileSweepTest, TheSampleMapHoldsEveryTerrainBetweenWalls) {
  hgtools::SampleTree tree;
  hgtools::BuildSamplePrincessMap(tree);
  const std::vector<uint8_t>* bytes =
      tree.Find(std::string(CPrincessMapCtr::kMapFolder) + hgtools::kSamplePrincessMap);
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(tree.Find(CPrincessMapCtr::kGroundSheetFile), nullptr);
  EXPECT_NE(tree.Find(CPrincessMapCtr::kObjectSheetFile), nullptr);
  folder_.Write(std::string(CPrincessMapCtr::kMapFolder) + hgtools::kSamplePrincessMap, *bytes);

  CPrincessMapCtr map;
  ASSERT_TRUE(map.Load(hgtools::kSamplePrincessMap, PRINCESS_MAPSETTING::kRight));
  EXPECT_EQ(map.TilesWide(), 40);
  EXPECT_EQ(map.TilesHigh(), 12);
  for (int t = 0; t < princessterrain::kNames; ++t) {
    const float x = 16.0f + 32.0f * (hgtools::kSamplePrincessTerrainColumn + t);
    EXPECT_EQ(map.TerrainBitAt(x, 176.0f), 1u << t) << princessterrain::kNameList[t];
  }
  // Up and down from the middle the walls of the first and last rows hold.
  for (const float dy : {-500.0f, 500.0f}) {
    Vec2 d{0.0f, dy};
    EXPECT_TRUE(SweepBoxOnMap(map, {40.0f * 16, 192.0f}, kBox, kWallBit, d, false));
    EXPECT_FLOAT_EQ(LeadingSide({40.0f * 16, 192.0f}, {0.0f, dy}, d), dy < 0 ? 32.0f : 352.0f);
  }
}

}  // namespace
