// The princess map controller: loading and its camera limits, the eased camera and view, the trip's progress and turn, spawning from the layers, and the tint.
#include "modes/princess/map/CPrincessMapCtr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "modes/dori/root/TimeColor.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/progress/CGameTimer.h"
#include "tests/modes/princess/map/PrincessMapFixture.h"
#include "tools/sample/SamplePrincessMap.h"
#include "tools/writers/LogCapture.h"

namespace {

using princessmaptest::PrincessMapFixture;

// Drives the map controller through real map files written to a scratch folder and checks what it
// reports after each step. A test loads a map, sets a scroll target and runs frames; each frame
// eases the scroll position, clamps it into the camera and, when the princess can be steered,
// updates the remaining distance. Spawning is checked by counting actors in the root's engine, so
// the unit table and engine must be set up on the loaded map first. The idle answer and the list
// of handled positions are globals shared by the tests, and have to be reset before use.
std::string MapLogText(const hgtools::LogCapture& log) {
  std::string text;
  for (const std::string& line : log.Lines()) text += line + "\n";
  return text;
}

// The controller asks through idleTest, so a global behind a free function lets a test change the
// answer between two frames. It outlives a test, which is why the fixture's constructor sets it
// back to true.
bool g_idle = true;
bool IdleWhenAsked() { return g_idle; }

class CPrincessMapCtrTest : public PrincessMapFixture {
 protected:
  CPrincessMapCtrTest() {
    g_idle = true;
    ClearPrincessFlags(true);
  }

  // The controller on a plain map of that size, steerable on every frame.
  std::unique_ptr<CPrincessMapCtr> MapOf(int width, int height, int32_t direction) {
    WriteMap("plain.map", hgtools::TileMapWriter(static_cast<uint16_t>(width), static_cast<uint16_t>(height)));
    auto map = std::make_unique<CPrincessMapCtr>();
    // The check does not stop the helper, since a fatal assertion cannot be used in a function
    // that returns a value; after a failed load the caller still gets a controller.
    EXPECT_TRUE(map->Load("plain.map", direction));
    map->idleTest = &IdleWhenAsked;
    return map;
  }

  // Frames of scrolling towards the target (the ease reaches it in time).
  static void ScrollTo(CPrincessMapCtr& map, float x, float y, int frames = 60) {
    // Each frame leaves four fifths of the gap less one pixel, so even 5000 pixels close in 31
    // frames and the default 60 leave room. A caller that wants the camera caught on its way must
    // pass fewer.
    map.scrollTarget = {x, y};
    for (int i = 0; i < frames; ++i) map.UpdateScroll();
  }
};

TEST_F(CPrincessMapCtrTest, RegistersWithTheRootUntilDestroyedAndStartsUnmeasured) {
  {
    CPrincessMapCtr map;
    EXPECT_EQ(root_->registry.map, &map);
    EXPECT_EQ(map.RemainingDistance(), INT32_MAX);
    EXPECT_EQ(map.TripLength(), INT32_MAX);
    EXPECT_EQ(map.Map().Style(), CMapChip::kStyleBattle);
    EXPECT_FLOAT_EQ(map.EaseFactor(), CPrincessMapCtr::kDefaultEaseFactor) << "no balance row";
    EXPECT_FLOAT_EQ(map.EaseStep(), CPrincessMapCtr::kDefaultEaseStep);
  }
  EXPECT_EQ(root_->registry.map, nullptr);

  // The row has to be in place before the second controller is built; the first one was built
  // without it and showed the defaults.
  Balance({{"EventScroll", {0.5f, 3.0f}}});
  CPrincessMapCtr tuned;
  EXPECT_FLOAT_EQ(tuned.EaseFactor(), 0.5f);
  EXPECT_FLOAT_EQ(tuned.EaseStep(), 3.0f);
}

TEST_F(CPrincessMapCtrTest, CentreLimitsAndTripLengthFollowTheMapSizeAndDirection) {
  struct Case {
    int width, height;
    int32_t direction;
    RectF centre;  // min x, min y, max x, max y
    int32_t trip;
  };
  // The camera's centre stays half a view, 240 by 135, inside the map. For 40 x 12 tiles that is
  // 240 to 1280 - 240 = 1040 across, a trip of 800, while the 384 pixels down are narrow and both
  // limits fall on the middle, 192. A trip along a narrow axis is therefore 0, as in the kDown
  // row.
  const Case cases[] = {
      // 40 x 12: wide across, narrow down.
      {40, 12, PRINCESS_MAPSETTING::kRight, {240, 192, 1040, 192}, 800},
      {40, 12, PRINCESS_MAPSETTING::kLeft, {240, 192, 1040, 192}, 800},
      {40, 12, PRINCESS_MAPSETTING::kDown, {240, 192, 1040, 192}, 0},
      // At most 16 tiles keeps the camera on the middle; 17 does not.
      {10, 10, PRINCESS_MAPSETTING::kRight, {160, 160, 160, 160}, 0},
      {16, 16, PRINCESS_MAPSETTING::kUp, {256, 256, 256, 256}, 0},
      {17, 17, PRINCESS_MAPSETTING::kUp, {240, 135, 304, 409}, 274},
      {12, 40, PRINCESS_MAPSETTING::kUp, {192, 135, 192, 1145}, 1010},
      // An unknown direction never measures a trip.
      {40, 40, 4, {240, 135, 1040, 1145}, INT32_MAX},
      {40, 40, -1, {240, 135, 1040, 1145}, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " direction " << c.direction);
    auto map = MapOf(c.width, c.height, c.direction);
    EXPECT_FLOAT_EQ(map->MapWidth(), 32.0f * c.width);
    EXPECT_FLOAT_EQ(map->MapHeight(), 32.0f * c.height);
    EXPECT_EQ(map->NarrowX(), c.width <= 16);
    EXPECT_EQ(map->NarrowY(), c.height <= 16);
    EXPECT_FLOAT_EQ(map->CentreLimits().left, c.centre.left);
    EXPECT_FLOAT_EQ(map->CentreLimits().top, c.centre.top);
    EXPECT_FLOAT_EQ(map->CentreLimits().right, c.centre.right);
    EXPECT_FLOAT_EQ(map->CentreLimits().bottom, c.centre.bottom);
    EXPECT_EQ(map->TripLength(), c.trip);
    EXPECT_EQ(map->RemainingDistance(), c.trip);
    EXPECT_EQ(map->Direction(), c.direction);
    EXPECT_FALSE(map->Reversed());
    EXPECT_EQ(map->Tint(), 0xFFFFFFFFu);
  }
}

TEST_F(CPrincessMapCtrTest, RefusesMissingMapsAndOverlongNamesWithALogLine) {
  CPrincessMapCtr map;
  const std::string tooLong(256, 'a');
  for (const char* name : {"missing.map", tooLong.c_str(), static_cast<const char*>(nullptr)}) {
    hgtools::LogCapture log;
    EXPECT_FALSE(map.Load(name, PRINCESS_MAPSETTING::kRight));
    EXPECT_NE(MapLogText(log).find("princess map"), std::string::npos) << MapLogText(log);
    // The same controller goes through all three names, so this also shows that one refused load
    // leaves nothing behind for the next.
    EXPECT_EQ(map.TripLength(), INT32_MAX) << "nothing measured on a failed load";
  }
  hgtools::LogCapture log;
  EXPECT_FALSE(map.LoadStage()) << "no stage setting";
  EXPECT_NE(MapLogText(log).find("no stage setting"), std::string::npos);
}

TEST_F(CPrincessMapCtrTest, TheStageRowsMapNameIsReadInsideItsField) {
  // A name filling its whole field, with the next field's text right after it.
  PRINCESS_MAPSETTING row{};
  // The fill leaves no terminator in the field. A reader that looked for one would run on into
  // "events" and ask for a file that does not exist, so the load succeeds only if the name is cut
  // at the field's size.
  std::memset(row.mapFile, 'm', sizeof row.mapFile);
  std::memcpy(row.outwardEvents, "events", 6);
  row.scrollDirection = PRINCESS_MAPSETTING::kRight;
  WriteMap(std::string(sizeof row.mapFile, 'm'), hgtools::SamplePrincessMapTiles());
  root_->currentStage = &row;
  CPrincessMapCtr map;
  ASSERT_TRUE(map.LoadStage());
  EXPECT_EQ(map.TilesWide(), hgtools::kSamplePrincessMapWidth);
  EXPECT_EQ(map.TripLength(), 800);
}

TEST_F(CPrincessMapCtrTest, TheCameraEasesTowardsItsTargetWithinTheCentreLimits) {
  auto map = MapOf(40, 40, PRINCESS_MAPSETTING::kRight);
  // First frame from 0 towards 600: a fifth of the gap plus one, clamped up to 240.
  map->scrollTarget = {600.0f, 600.0f};
  map->UpdateScroll();
  // 600 / 5 + 1 = 121. The scroll position itself is not clamped, only the camera made from it.
  EXPECT_FLOAT_EQ(map->ScrollPosition().x, 121.0f);
  EXPECT_FLOAT_EQ(map->Camera().x, 240.0f);
  EXPECT_FLOAT_EQ(map->Camera().y, 135.0f);
  // It never passes the target, from either side.
  ScrollTo(*map, 600.0f, 600.0f);
  EXPECT_FLOAT_EQ(map->ScrollPosition().x, 600.0f);
  map->UpdateScroll();
  EXPECT_FLOAT_EQ(map->ScrollPosition().x, 600.0f);
  // With half a pixel to go the plain step would be 0.1 + 1 = 1.1 and overshoot, so the position
  // has to land on the target instead.
  map->scrollTarget = {599.5f, 600.0f};
  map->UpdateScroll();
  EXPECT_FLOAT_EQ(map->ScrollPosition().x, 599.5f);
  // The view is the camera's half view around it.
  EXPECT_FLOAT_EQ(map->View().left, map->Camera().x - 240.0f);
  EXPECT_FLOAT_EQ(map->View().top, map->Camera().y - 135.0f);
  EXPECT_FLOAT_EQ(map->View().right, map->Camera().x + 240.0f);
  EXPECT_FLOAT_EQ(map->View().bottom, map->Camera().y + 135.0f);
  // Beyond the far end the camera stops at the limit.
  ScrollTo(*map, 5000.0f, 5000.0f);
  EXPECT_FLOAT_EQ(map->Camera().x, 1040.0f);
  EXPECT_FLOAT_EQ(map->Camera().y, 1145.0f);

  // While the event scroll is on its target wins, and the offsets add to the camera.
  map->eventScroll = 1;
  // ScrollTo goes on setting scrollTarget to 5000, so a camera at 500 can only have come from the
  // event's target.
  map->eventTarget = {500.0f, 400.0f};
  ScrollTo(*map, 5000.0f, 5000.0f);
  EXPECT_FLOAT_EQ(map->Camera().x, 500.0f);
  map->offsetX.values[0] = 30.0f;
  map->offsetY.values[0] = -20.0f;
  map->UpdateScroll();
  EXPECT_FLOAT_EQ(map->Camera().x, 530.0f);
  EXPECT_FLOAT_EQ(map->Camera().y, 380.0f);
}

TEST_F(CPrincessMapCtrTest, TheRemainingDistanceNeverGrowsDuringATrip) {
  struct Case {
    int width, height;
    int32_t direction;
    Vec2 start, forward, back;  // scroll targets: the trip's start, towards its end, then back
    int32_t atForward;
  };
  const Case cases[] = {
      {40, 12, PRINCESS_MAPSETTING::kRight, {0, 0}, {700, 0}, {0, 0}, 1040 - 700},
      {40, 12, PRINCESS_MAPSETTING::kLeft, {5000, 0}, {700, 0}, {5000, 0}, 700 - 240},
      {12, 40, PRINCESS_MAPSETTING::kDown, {0, 0}, {0, 900}, {0, 0}, 1145 - 900},
      {12, 40, PRINCESS_MAPSETTING::kUp, {0, 5000}, {0, 900}, {0, 5000}, 900 - 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    auto map = MapOf(c.width, c.height, c.direction);
    // Without this the kLeft trip would fail: its scroll begins at 0, where the clamped camera is
    // already at the left end, and a distance of 0 measured there could never grow back to 800.
    g_idle = false;  // the start demo puts the camera at the trip's start
    ScrollTo(*map, c.start.x, c.start.y);
    g_idle = true;
    map->UpdateScroll();
    EXPECT_EQ(map->RemainingDistance(), map->TripLength()) << "at the start";
    ScrollTo(*map, c.forward.x, c.forward.y);
    EXPECT_EQ(map->RemainingDistance(), c.atForward);
    ScrollTo(*map, c.back.x, c.back.y);
    EXPECT_EQ(map->RemainingDistance(), c.atForward) << "drifting back";
    // An event offset pushing the camera back does not raise it either.
    ScrollTo(*map, c.forward.x, c.forward.y);
    // Each offset points against the trip on its own axis: kRight gets -300 in x, kLeft +300,
    // kDown -300 in y and kUp +300. The offset on the other axis has no bearing on the distance.
    map->offsetX.values[0] = c.direction == PRINCESS_MAPSETTING::kRight ? -300.0f : 300.0f;
    map->offsetY.values[0] = c.direction == PRINCESS_MAPSETTING::kDown ? -300.0f : 300.0f;
    map->UpdateScroll();
    EXPECT_EQ(map->RemainingDistance(), c.atForward) << "offset";
  }
}

TEST_F(CPrincessMapCtrTest, ANarrowStagesTripIsOverAtOnce) {
  auto map = MapOf(10, 10, PRINCESS_MAPSETTING::kRight);
  map->UpdateScroll();
  // Both horizontal limits are 160 on a map ten tiles wide, so there is no way to go from the
  // first frame on.
  EXPECT_EQ(map->RemainingDistance(), 0);
  EXPECT_FLOAT_EQ(map->Camera().x, 160.0f) << "kept on the middle";
}

TEST_F(CPrincessMapCtrTest, NoProgressIsMeasuredWhileThePrincessCannotBeSteered) {
  auto map = MapOf(40, 12, PRINCESS_MAPSETTING::kRight);
  g_idle = false;
  ScrollTo(*map, 700.0f, 0.0f);
  EXPECT_EQ(map->RemainingDistance(), 800);
  // A controller without a test counts as not steerable, so progress stays unmeasured until one is
  // installed.
  map->idleTest = nullptr;
  map->UpdateScroll();
  EXPECT_EQ(map->RemainingDistance(), 800) << "no test: not steerable";
  map->idleTest = &IdleWhenAsked;
  g_idle = true;
  map->UpdateScroll();
  // The camera had moved on unmeasured, and the first steerable frame takes in the whole way at
  // once: 1040 - 700 = 340.
  EXPECT_EQ(map->RemainingDistance(), 340);
}

// The map turns on an idle frame only: the goal flag set while a script runs
// keeps the outward measure until the princess is hers to steer again.
TEST_F(CPrincessMapCtrTest, TheMapTurnsOnAnIdleFrameOnlyAndSpawnsTheReturnLayer) {
  WriteMap(hgtools::kSamplePrincessMap, hgtools::SamplePrincessMapTiles());
  CPrincessMapCtr map;
  ASSERT_TRUE(map.Load(hgtools::kSamplePrincessMap, PRINCESS_MAPSETTING::kRight));
  map.idleTest = &IdleWhenAsked;
  UnitsAndEngine(map, {{.id = hgtools::kSamplePrincessStartUnit, .name = "start", .category = 1},
                       {.id = hgtools::kSamplePrincessReturnUnit, .name = "return", .category = 1}});
  map.SpawnLayer(root_->unitTable.get(), CPrincessMapCtr::kStartLayer);
  EXPECT_EQ(Actors(hgtools::kSamplePrincessStartUnit), hgtools::kSamplePrincessStartUnits);
  EXPECT_EQ(Actors(hgtools::kSamplePrincessReturnUnit), 0);

  ScrollTo(map, 1040.0f, 0.0f);
  EXPECT_EQ(map.RemainingDistance(), 0) << "at the right end";
  g_idle = false;
  SetPrincessFlag(CPrincessMapCtr::kGoalFlag, true);
  // The goal flag is already set during these five frames; only the idle answer holds the turn
  // back.
  ScrollTo(map, 1040.0f, 0.0f, 5);
  EXPECT_FALSE(map.Reversed()) << "a script still runs";
  EXPECT_EQ(map.RemainingDistance(), 0);
  EXPECT_EQ(Actors(hgtools::kSamplePrincessReturnUnit), 0);

  g_idle = true;
  map.UpdateScroll();
  ASSERT_TRUE(map.Reversed());
  // The lowest distance so far was 0, so the turn must drop it and measure again from the right
  // end: 1040 - 240 = 800.
  EXPECT_EQ(map.RemainingDistance(), 800) << "the way back measured afresh";
  EXPECT_EQ(Actors(hgtools::kSamplePrincessReturnUnit), hgtools::kSamplePrincessReturnUnits);
  // Once: later idle frames neither turn again nor spawn again, and the way
  // back counts down towards the left end.
  ScrollTo(map, 540.0f, 0.0f);
  EXPECT_TRUE(map.Reversed());
  EXPECT_EQ(map.RemainingDistance(), 300);
  EXPECT_EQ(Actors(hgtools::kSamplePrincessReturnUnit), hgtools::kSamplePrincessReturnUnits);
}

// Category 2 declines (it made its own object), category 3 agrees; the
// others have no handler.
std::vector<Vec2> g_handled;
bool DecliningHandler(CPrincessBattle*, const UnitRecord&, float x, float y) {
  g_handled.push_back({x, y});
  return false;
}
bool AgreeingHandler(CPrincessBattle*, const UnitRecord&, float x, float y) {
  g_handled.push_back({x, y});
  return true;
}
// The index is the unit's category, and entries not listed are null. A null entry means the unit
// is spawned without asking; a handler that returns false stops the spawn.
constexpr PrincessCategoryHandler kHandlers[CPrincessMapCtr::kCategories] = {
    nullptr, nullptr, &DecliningHandler, &AgreeingHandler};

TEST_F(CPrincessMapCtrTest, SpawnLayerPlacesUnitIdsAtTheTilesFootThroughTheirCategories) {
  hgtools::TileMapWriter tiles(6, 3);
  // Ids 0, 1 and 255 are empty; 99 is no unit of the table.
  const uint8_t row0[] = {0, 1, 255, 2, 254, 99};
  for (int x = 0; x < 6; ++x) tiles.Set(CMapChip::kPlacement, x, 0, row0[x]);
  tiles.Set(CMapChip::kPlacement, 1, 2, 30);
  tiles.Set(CMapChip::kPlacement, 2, 2, 31);
  WriteMap("spawn.map", tiles);
  CPrincessMapCtr map;
  ASSERT_TRUE(map.Load("spawn.map", PRINCESS_MAPSETTING::kRight));
  UnitsAndEngine(map, {{.id = 2, .name = "two"},
                       {.id = 254, .name = "last", .category = 12},
                       {.id = 30, .name = "declined", .category = 2},
                       {.id = 31, .name = "agreed", .category = 3},
                       {.id = 0, .name = "zero"},
                       {.id = 1, .name = "one"}});
  map.categoryHandlers = kHandlers;
  g_handled.clear();

  map.SpawnLayer(nullptr, CPrincessMapCtr::kStartLayer);
  EXPECT_EQ(Actors(), 0) << "no table, no spawns";
  map.SpawnLayer(root_->unitTable.get(), CPrincessMapCtr::kStartLayer);
  EXPECT_EQ(map.UnitTable(), root_->unitTable.get());
  EXPECT_EQ(Actors(), 3) << "2, 254 and the agreed unit";
  EXPECT_EQ(Actors(0) + Actors(1) + Actors(30), 0);
  ASSERT_EQ(g_handled.size(), 2u);
  // The first handled tile is column 1, row 2, which gives 16 + 32 and 24 + 64: the middle of the
  // tile across and three quarters of the way down it.
  EXPECT_FLOAT_EQ(g_handled[0].x, 16.0f + 32.0f);
  EXPECT_FLOAT_EQ(g_handled[0].y, 24.0f + 64.0f);
  // The slot an actor gets is not assumed, so the search goes by unit id.
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
    const ActionActor& actor = root_->engine->Actor(i);
    if (actor.active == 0 || actor.unit->id != 254) continue;
    EXPECT_FLOAT_EQ(actor.positionNode->x, 16.0f + 32.0f * 4);
    EXPECT_FLOAT_EQ(actor.positionNode->y, 24.0f);
    EXPECT_EQ(actor.team, 12) << "the category is the actor's kind";
  }
  EXPECT_EQ(map.SpawnUnitById(30, 1.0f, 2.0f), nullptr) << "a declining handler gives null";
  EXPECT_EQ(map.SpawnUnitById(77, 1.0f, 2.0f), nullptr) << "an unknown id";
  EXPECT_NE(map.SpawnUnitById(31, 1.0f, 2.0f), nullptr);

  // From here on Actors must not be called, as it reads through the engine pointer.
  root_->engine.reset();
  EXPECT_EQ(map.SpawnUnitById(2, 1.0f, 2.0f), nullptr) << "no engine";
}

TEST_F(CPrincessMapCtrTest, TheTintFollowsTheShownRemainingTime) {
  auto map = MapOf(40, 12, PRINCESS_MAPSETTING::kRight);
  struct Case {
    float shownMs;
    int expectedMs;  // what the tint is taken for
  };
  // Rounded to the nearest 10 ms and never below 17 ms.
  const Case cases[] = {{30000.0f, 30000}, {4996.0f, 5000}, {12.0f, 17}, {0.0f, 17}, {-50.0f, 17}};
  for (const Case& c : cases) {
    CGameTimer timer;
    timer.shownRemaining = c.shownMs;
    // One map serves all the cases, so its count goes on rising and has to be compared with the
    // value just before the draw.
    const uint32_t draws = map->Map().FrameCounter();
    map->Submit(&timer);
    EXPECT_EQ(map->Tint(), GetTimeColor(c.expectedMs, kTimeColorPale)) << c.shownMs;
    EXPECT_EQ(map->Map().FrameCounter(), draws + 1) << "drawn once a frame";
  }
  CPrincessMapCtr unloaded;
  unloaded.Submit(nullptr);
  EXPECT_EQ(unloaded.Map().FrameCounter(), 0u) << "no map, no draw";
  EXPECT_EQ(unloaded.Tint(), GetTimeColor(CGameTimer::kLimitMs, kTimeColorPale)) << "no timer: the full time";
  // If these two colours were equal, the cases at 17 ms would pass even with the floor gone.
  EXPECT_NE(GetTimeColor(17, kTimeColorPale), GetTimeColor(0, kTimeColorPale)) << "the floor matters";
}

TEST_F(CPrincessMapCtrTest, TerrainBitsUseTheTilesLowFiveBits) {
  hgtools::TileMapWriter tiles(3, 1);
  // 37 keeps 5 of its low five bits, so its bit is 1 << 5 = 32; 14 and 31 are unchanged. The
  // points asked for below, x 5, 40 and 70, fall in columns 0, 1 and 2.
  tiles.Set(CMapChip::kCollision, 0, 0, 37).Set(CMapChip::kCollision, 1, 0, 14).Set(CMapChip::kCollision, 2, 0, 31);
  WriteMap("bits.map", tiles);
  CPrincessMapCtr map;
  ASSERT_TRUE(map.Load("bits.map", PRINCESS_MAPSETTING::kRight));
  EXPECT_EQ(GetTerrainBitAt(&map, 5.0f, 5.0f), 32u) << "tile 37";
  EXPECT_EQ(GetTerrainBitAt(&map, 40.0f, 5.0f), princessterrain::kGoddess);
  EXPECT_EQ(GetTerrainBitAt(&map, 70.0f, 5.0f), 1u << 31);
  EXPECT_EQ(GetTerrainBitAt(nullptr, 5.0f, 5.0f), 0u);
}

}  // namespace
