// The world map's reading of route tokens and map positions, the hop test between stages and the saved cursor stage.
#include "modes/dori/map/WorldMapRoutes.h"

#include <gtest/gtest.h>

#include "runtime/data/CCscvTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/MapSetting.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/MapSettingWriter.h"

namespace {

TEST(WorldMapRoutes, TokensGiveTheirDirectionsAndTheLastTokenOfALetterNamesItsStage) {
  struct Case {
    const char* routes;
    uint32_t mask;
    int32_t up, right, down, left;
  };
  const Case cases[] = {
      {"", 0, -1, -1, -1, -1},
      {"r_1", 2, -1, 1, -1, -1},
      {"u_3|r_1|d_7|l_12", 15, 3, 1, 7, 12},
      {"r_1|r_2", 2, -1, 2, -1, -1},        // the last token wins
      {"u|r_", 3, -1, -1, -1, -1},           // tokens without a number lead nowhere
      {"d_-1", 4, -1, -1, -1, -1},
      {"l_99999999999", 8, -1, -1, -1, 1215752191},  // a wild number reads as atoi would wrap it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routes);
    EXPECT_EQ(worldmap::RouteMask(c.routes), c.mask);
    EXPECT_EQ(worldmap::RouteTarget(c.routes, 'u'), c.up);
    EXPECT_EQ(worldmap::RouteTarget(c.routes, 'r'), c.right);
    EXPECT_EQ(worldmap::RouteTarget(c.routes, 'd'), c.down);
    EXPECT_EQ(worldmap::RouteTarget(c.routes, 'l'), c.left);
  }
  EXPECT_EQ(worldmap::RouteMask(nullptr), 0u);
  EXPECT_EQ(worldmap::RouteTarget(nullptr, 'u'), -1);
}

TEST(WorldMapRoutes, MapPositionsDoubleTwiceAroundTheirOffsetAndStayOnTheMap) {
  struct Case {
    const char* position;
    float x, y;
  };
  const Case cases[] = {
      {"40_60_0", 144.0f, 224.0f},
      {"4_4_9", 0.0f, 0.0f},
      {"0_0", 0.0f, 0.0f},  // left of the map's edge, kept on it
      {"2147483647_516", 2048.0f, 2048.0f},
      {"", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const Vec2 point = worldmap::MapPoint(c.position);
    EXPECT_EQ(point.x, c.x);
    EXPECT_EQ(point.y, c.y);
  }
}

// Stages 0-4: 0 leads right to 1 (route open from 0), down to the unopened
// 2, up to -1 and left past the last stage; 3 opened its route to 1, so 1
// may walk right back to 3; 4 is opened but joined to 1 by no open route.
class MoveTest : public ::testing::Test {
 protected:
  MoveTest() {
    hgtools::MapSettingWriter stages;
    Add(stages, 0, "r_1|d_2|u_-1|l_61", 1, 2);
    Add(stages, 1, "l_0|r_3|u_4", -1, -1);
    Add(stages, 2, "u_0", -1, -1);
    Add(stages, 3, "l_1", 1, -1);
    Add(stages, 4, "d_1", -1, -1);
    table_.Storage().Assign(hgtools::ContainerWriter().Add("mapsetting", "", stages.Bytes()).Bytes());
    EXPECT_TRUE(LoadMapSettings(table_));
    save_.Zero();
    for (int32_t stage : {0, 1, 3, 4}) save_.stages[stage].equipmentMarker = -1;
    save_.stages[0].routes = 1;
    save_.stages[3].routes = 1;
  }
  static void Add(hgtools::MapSettingWriter& stages, int32_t id, const char* routes, int32_t nextA, int32_t nextB) {
    tagCscvMapSetting& record = stages.Add(id, "stage", id);
    std::snprintf(record.routes, sizeof record.routes, "%s", routes);
    record.nextStageA = nextA;
    record.nextStageB = nextB;
  }

  CCscvTable table_;
  SaveData save_;
};

TEST_F(MoveTest, HopsGoOnlyAlongOpenRoutesToOpenedStagesFromEitherEnd) {
  enum { kUp, kRight, kDown, kLeft };
  struct Case {
    const char* what;
    int32_t from;
    int direction;
    int32_t expected;
  };
  const Case cases[] = {
      {"a route opened from here", 0, kRight, 1},
      {"to an unopened stage", 0, kDown, -1},
      {"to stage -1", 0, kUp, -1},
      {"past stage 60", 0, kLeft, -1},
      {"back along the route this end opened", 1, kLeft, 0},
      {"back along a route opened only from the neighbour", 1, kRight, 3},
      {"between opened stages without an open route", 1, kUp, -1},
      {"from a stage the list lacks", 7, kLeft, -1},
      {"from no stage", -3, kLeft, -1},
      {"in no direction", 0, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(worldmap::MoveTarget(&table_, save_, c.from, c.direction), c.expected);
  }
  EXPECT_EQ(worldmap::MoveTarget(nullptr, save_, 0, kRight), -1) << "without a stage list";
}

TEST(WorldMapCursor, ASavedCursorOutsideTheStagesReadsAsStageZeroAndNoneOtherIsStored) {
  SaveData save;
  save.Zero();
  for (int32_t stored : {0, 17, 60}) {
    save.worldMapCursor = stored;
    EXPECT_EQ(worldmap::SavedCursor(save), stored);
  }
  for (int32_t stored : {-1, 61, 98, INT32_MIN}) {
    save.worldMapCursor = stored;
    EXPECT_EQ(worldmap::SavedCursor(save), 0) << stored;
  }
  save.worldMapCursor = 5;
  EXPECT_FALSE(worldmap::StoreCursor(save, 61));
  EXPECT_FALSE(worldmap::StoreCursor(save, -1));
  EXPECT_EQ(save.worldMapCursor, 5);
  EXPECT_TRUE(worldmap::StoreCursor(save, 60));
  EXPECT_EQ(save.worldMapCursor, 60);
}

}  // namespace
