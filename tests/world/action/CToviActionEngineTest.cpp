// The action engine: set-up, spawning and sub-actors, the battles' actor fields, tile push-out, touches, damage, jumps, animation, drawing, the minimap, the radius search and releasing at any time.
#include "world/action/CToviActionEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/Texture.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "world/draw/CDrawKnight.h"
#include "world/draw/CDrawPrincess.h"
#include "world/draw/CDrawSatan.h"
#include "world/map/CMapChip.h"

namespace {

// Runs the action engine on small maps written for each test and checks the actors, callbacks and
// draw packets that come out. The fixture loads a tile map and sets up an engine on it; a test
// then spawns actors from unit records, moves them through their position nodes and advances
// everything with Step and Draw. Callbacks report into one global list, which the fixture empties
// and which looping tests must empty again per case. Actors keep a pointer to their unit record,
// so a record has to outlive the steps and draws that use it.
constexpr int32_t kWall = 1;                 // collision value 1 = terrain bit 1 (WALL)
// A terrain mask holds one bit per tile value: value n blocks when bit n is set, so walls of value
// 1 need 1 << 1.
constexpr int32_t kBlockedByWall = 1 << 1;

// What the callbacks saw, in order.
struct Call {
  // EndsBattle also records 'M', for the post-move callback.
  char what;  // 'S' spawn, 'H' hit, 'D' death, 'L' landed, 'F' draw filter, 'P' post-draw
  int actor;
  // A slot index, or -1 for no actor; for a death it carries the actor's HP at the time of the
  // call instead.
  int other;
  // The number the engine handed to the callback; the draw recorders and EndsBattle put 0 here.
  int count;
  // Lets a whole call list be compared with an expected one in a single check, order included.
  bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;
// What RecordDrawFilter answers: 1 lets the sprite be drawn, 0 suppresses it.
int g_drawFilterResult = 1;

int Slot(const ActionActor* actor) { return actor != nullptr ? actor->slotIndex : -1; }
int RecordSpawn(CToviActionEngine*, ActionActor* a, ActionActor* o, int n) {
  g_calls.push_back({'S', Slot(a), Slot(o), n});
  return 0;
}
int RecordHit(CToviActionEngine*, ActionActor* a, ActionActor* o, int n) {
  g_calls.push_back({'H', Slot(a), Slot(o), n});
  return 0;
}
int RecordDeath(CToviActionEngine*, ActionActor* a, ActionActor*, int n) {
  // The HP goes into the second field so that a test can see it had already reached 0 when the
  // death was reported.
  g_calls.push_back({'D', Slot(a), a->hp, n});
  return 0;
}
int RecordLanded(CToviActionEngine*, ActionActor* a, ActionActor*, int n) {
  g_calls.push_back({'L', Slot(a), -1, n});
  return 0;
}
int RecordDrawFilter(CToviActionEngine*, ActionActor* a, ActionActor*, int) {
  g_calls.push_back({'F', Slot(a), -1, 0});
  return g_drawFilterResult;
}
int RecordPostDraw(CToviActionEngine*, ActionActor* a, ActionActor*, int) {
  g_calls.push_back({'P', Slot(a), -1, 0});
  return 0;
}

// A ground unit with a 16 x 16 box, 32 high, blocked by walls.
UnitRecord GroundUnit(int32_t id = 1) {
  UnitRecord unit;
  unit.id = id;
  // Any hit flag makes the spawned actor collidable (kindFlags 0); tests that want a ghost set
  // this to 0.
  unit.hitMask = 0x10;
  unit.terrainMask = kBlockedByWall;
  unit.maxHp = 30;
  unit.texture = 5;
  unit.sheetU = 64;
  unit.sheetV = 32;
  unit.cellSize = 32;
  // Left, top, right and bottom around the position, then the height range from 0 to 32 that must
  // overlap as well for a hit.
  unit.box = {-8, -8, 8, 8, 0, 32};
  // Copied into the actor's stats in this order, so the third value turns up as stat3 and the last
  // as stat6.
  unit.actorParams = {1, 2, 3.5f, 4, 5, 6};
  return unit;
}

class ActionEngineTest : public servicestest::GlobalFixture {
 protected:
  ActionEngineTest() {
    AddDrawing();
    // The call list and the filter answer are globals that outlive a test, so each test has to
    // begin by resetting them.
    g_calls.clear();
    g_drawFilterResult = 1;
    UseMap(hgtools::TileMapWriter(32, 32));
  }
  // The engine goes first, while the map it was set up on and the drawing globals of the base
  // fixture still exist.
  ~ActionEngineTest() override { engine_.reset(); }

  // A fresh engine on the map (32-pixel tiles) with an owner id of 0x40000.
  void UseMap(const hgtools::TileMapWriter& writer) {
    // The old engine points at map_, so it is dropped before the map is released and reloaded.
    // Callbacks, the collision rule and actor pointers go with it: set or fetch them again after
    // each UseMap.
    engine_.reset();
    folder_.Write("res/map.smp", writer.Bytes());
    map_.Release();
    map_.Init(CMapChip::kStyleBattle);
    ASSERT_TRUE(map_.Load("res/map.smp", 32, 32, CMapChip::kEvilLord, 22, 23));
    // A new object rather than another Setup, because Setup on a running engine keeps its actors
    // and its owner id.
    engine_ = std::make_unique<CToviActionEngine>();
    ASSERT_TRUE(engine_->Setup(CToviActionEngine::kEvilLordOwner, &map_));
  }
  // A map with a wall tile at each given cell.
  static hgtools::TileMapWriter Walls(std::initializer_list<std::pair<int, int>> cells, int value = kWall) {
    hgtools::TileMapWriter writer(32, 32);
    for (auto [x, y] : cells) writer.Set(CMapChip::kCollision, x, y, uint8_t(value));
    return writer;
  }
  // Shorthand for lift 0 and team 1. The unit is passed on by address and not copied, so changing
  // it later changes what the engine sees.
  ActionActor* Spawn(const UnitRecord& unit, float x, float y) { return engine_->Spawn(&unit, x, y, 0.0f, 1); }
  std::vector<Call> CallsOf(char what) const {
    std::vector<Call> calls;
    // Filters by kind and keeps the order in which the calls came in.
    for (const Call& c : g_calls) {
      if (c.what == what) calls.push_back(c);
    }
    return calls;
  }
  // The packets entered since the list was last emptied.
  std::vector<DrawPacket> Packets() {
    std::vector<DrawPacket> packets;
    // Copies the packets in drawing order, so they can still be read after the manager's list is
    // flushed.
    for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) packets.push_back(global_->drawMgr->OrderedPacket(i));
    return packets;
  }

  hgtools::ScratchGameFolder folder_;
  CMapChip map_;
  // Declared after map_, so that it would also be destroyed before it.
  std::unique_ptr<CToviActionEngine> engine_;
};

TEST_F(ActionEngineTest, SetupCutsTheMapIntoEightByEightCells) {
  EXPECT_TRUE(engine_->IsSetUp());
  EXPECT_EQ(engine_->MapWidth(), 32);
  EXPECT_EQ(engine_->MapHeight(), 32);
  // 32 tiles of 32 pixels make 1024 pixels, and an eighth of that is 128.
  EXPECT_EQ(engine_->CellWidth(), 128.0f);
  EXPECT_EQ(engine_->CellHeight(), 128.0f);
  EXPECT_EQ(engine_->SpawnCount(), 0u);
  // Every slot owns its nodes from Setup on, whether or not an actor is using it.
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
    ASSERT_EQ(engine_->Actor(i).slotIndex, i);
    ASSERT_EQ(engine_->Actor(i).active, 0);
    ASSERT_NE(engine_->Actor(i).positionNode, nullptr);
    ASSERT_NE(engine_->Actor(i).displacementNode, nullptr);
  }
  // Set up again: only the grid is cleared, the actors stay.
  UnitRecord unit = GroundUnit();
  ASSERT_NE(Spawn(unit, 100, 100), nullptr);
  // The call succeeds, yet the owner id passed here is ignored: the first one stays until Release.
  EXPECT_TRUE(engine_->Setup(0x123, &map_));
  EXPECT_EQ(engine_->OwnerId(), CToviActionEngine::kEvilLordOwner);
  EXPECT_EQ(engine_->SpawnCount(), 1u);

  hgtools::LogCapture log;
  CToviActionEngine unbound;
  // Without a map the set-up fails and logs one line. The calls that follow find an engine that is
  // not set up and return quietly, which is why the log count stays at 1.
  EXPECT_FALSE(unbound.Setup(1, nullptr));
  EXPECT_FALSE(unbound.IsSetUp());
  EXPECT_EQ(unbound.Spawn(&unit, 0, 0, 0, 0), nullptr);
  unbound.Step(1);
  unbound.Draw();
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(ActionEngineTest, AMapWithoutSizeFilesNoActorAndDividesByNothing) {
  // Removes the fixture's engine, so that the calls and packets counted below belong to the local
  // one.
  engine_.reset();
  CMapChip empty;
  empty.Init(CMapChip::kStyleBattle);
  CToviActionEngine engine;
  ASSERT_TRUE(engine.Setup(1, &empty));
  EXPECT_EQ(engine.CellWidth(), 0.0f);
  engine.onHit = RecordHit;
  UnitRecord unit = GroundUnit();
  ActionActor* a = engine.Spawn(&unit, 10, 10, 0, 1);
  ActionActor* b = engine.Spawn(&unit, 10, 10, 0, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The movement makes the engine work out a grid cell again on each sub-step, with a cell size of
  // 0.
  a->positionNode->SetSpeed(1, 1);
  engine.Step(3);
  // A cell of -1 means the actor is not filed in the grid. Touches are looked up through the grid,
  // so these two never hit although they share a position.
  EXPECT_EQ(a->cellX, -1);
  EXPECT_EQ(a->cellY, -1);
  EXPECT_TRUE(CallsOf('H').empty());
  engine.Draw();
  engine.DrawMinimap();
  engine.DrawMinimapDot(0xFFFFFFFF, 2, 10, 10);
  EXPECT_EQ(global_->drawMgr->PacketCount(), 2);  // the two sprites only
}

TEST_F(ActionEngineTest, SpawnFillsTheLowestFreeSlotFromTheUnit) {
  engine_->onSpawn = RecordSpawn;
  // Added to the unit's own texture number: 100 + 5 gives the 105 expected below.
  engine_->textureBase = 100;
  UnitRecord unit = GroundUnit(7);
  unit.height = 12.0f;
  ActionActor* a = engine_->Spawn(&unit, 300, 200, 6.0f, 2);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->slotIndex, 0);
  EXPECT_EQ(a->active, 1);
  EXPECT_EQ(a->serial, 0u);
  EXPECT_EQ(a->unit, &unit);
  EXPECT_EQ(a->hp, 30);
  EXPECT_EQ(a->team, 2);
  EXPECT_EQ(a->lift, 6.0f);
  EXPECT_EQ(a->height, 12.0f);
  EXPECT_EQ(a->facingX, 0.0f);
  // A new actor faces down, because y grows towards the bottom of the screen.
  EXPECT_EQ(a->facingY, 1.0f);
  EXPECT_EQ(a->kindFlags, 0);
  EXPECT_TRUE(a->target.IsNone());
  EXPECT_EQ(a->lastTargetIndex, -1);
  EXPECT_EQ(a->aiState, 0);
  EXPECT_EQ(a->hitMask, 0x10);
  EXPECT_EQ(a->stats.stat3, 3.5f);
  EXPECT_EQ(a->stats.stat6, 6);
  EXPECT_EQ(a->positionNode->x, 300.0f);
  // The target starts at the spawn point with no frames left, so an actor stands still until it is
  // given a speed or a move.
  EXPECT_EQ(a->positionNode->targetY, 200.0f);
  EXPECT_EQ(a->positionNode->framesLeft, 0);
  EXPECT_TRUE(a->positionNode->boundsOn);
  // The map's width in pixels, 32 x 32; the node keeps the actor inside it.
  EXPECT_EQ(a->positionNode->bounds.right, 1024.0f);
  ASSERT_NE(a->positionNode->GetBox(), nullptr);
  EXPECT_EQ(a->positionNode->GetBox()->left, -8.0f);
  ASSERT_NE(a->drawable, nullptr);
  EXPECT_EQ(a->drawable->OwnerId(), CToviActionEngine::kEvilLordOwner);
  const DrawPacket& sprite = a->drawable->packet;
  EXPECT_EQ(sprite.textureId, 105);
  EXPECT_EQ(sprite.x, 300.0f);
  // Half the 32-pixel cell to the left, and two thirds of it (21.33) upwards.
  EXPECT_EQ(sprite.offsetX, -16.0f);
  EXPECT_NEAR(sprite.offsetY, -21.33f, 0.01f);
  EXPECT_EQ(sprite.srcU, 64.0f);
  EXPECT_EQ(sprite.scaleX, 2.0f);
  EXPECT_EQ(g_calls, (std::vector<Call>{{'S', 0, -1, 0}}));

  ActionActor* b = engine_->Spawn(&unit, 0, 0, 0, 1);
  EXPECT_EQ(b->slotIndex, 1);
  EXPECT_EQ(b->serial, 1u);
  a->active = 0;  // a freed slot is taken again, its serial new
  CDrawTex* kept = a->drawable;
  a->drawable->packet.rotation = 1.0f;  // what the last actor left behind
  ActionActor* c = engine_->Spawn(&unit, 0, 0, 0, 1);
  EXPECT_EQ(c, a);
  // Serials count spawns and are not reused: the actor is back in slot 0 but is the third one
  // made.
  EXPECT_EQ(c->serial, 2u);
  // The slot's drawable serves the new actor, its template fresh.
  EXPECT_EQ(c->drawable, kept);
  EXPECT_EQ(c->drawable->packet.rotation, 0.0f);
  EXPECT_EQ(engine_->Spawn(nullptr, 0, 0, 0, 1), nullptr);
}

TEST_F(ActionEngineTest, AUnitThatHitsNothingPassesWallsAndActors) {
  UseMap(Walls({{5, 3}}));
  engine_->onHit = RecordHit;
  UnitRecord ghost = GroundUnit();
  ghost.hitMask = 0;
  UnitRecord solid = GroundUnit();
  ActionActor* a = Spawn(ghost, 150, 100);
  ASSERT_NE(Spawn(solid, 150, 100), nullptr);
  // Both the no-actor bit (1) and the no-tile bit (2) follow from the empty hit mask.
  EXPECT_EQ(a->kindFlags, 3);
  a->positionNode->SetSpeed(2, 0);
  engine_->Step(20);
  // 150 + 20 x 2 = 190, the distance of an unhindered walk.
  EXPECT_EQ(a->positionNode->x, 190.0f);  // straight through the wall at x 160-191
  EXPECT_TRUE(CallsOf('H').empty());  // the solid one finds no collidable partner either
}

TEST_F(ActionEngineTest, FullSlotsRefuseSpawnsAndLoopsCoverEverySlot) {
  UnitRecord unit = GroundUnit();
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) ASSERT_NE(Spawn(unit, float(i), 10), nullptr) << i;
  // A refused spawn uses up neither a count nor a serial, as the next two numbers show.
  EXPECT_EQ(Spawn(unit, 0, 0), nullptr);
  EXPECT_EQ(engine_->SpawnCount(), 512u);
  // Freeing a slot in the middle proves that the search looks at every slot and not only past the
  // last one used.
  engine_->Actor(300).active = 0;
  ActionActor* again = Spawn(unit, 5, 5);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->slotIndex, 300);
  EXPECT_EQ(again->serial, 512u);
  // The farthest actor stands at (511, 10), well inside the radius, so the search must return all
  // 512.
  EXPECT_EQ(engine_->FindInRadius({0, 0}, 2000, nullptr), 512);
  engine_->Step(1);
  EXPECT_EQ(engine_->Actor(511).stepCounter, 1);
}

TEST_F(ActionEngineTest, SubActorsSpawnWithTheirParent) {
  engine_->onSpawn = RecordSpawn;
  UnitRecord turretA = GroundUnit(5);
  turretA.category = UnitRecord::kChildCategory;
  turretA.link = 0;  // a child's link is its parent's index, not a count
  UnitRecord turretB = GroundUnit(5);
  turretB.category = UnitRecord::kChildCategory;
  turretB.link = 0;
  turretB.maxHp = 77;
  UnitRecord fort = GroundUnit(5);
  // For a unit that is not a child, the link is the number of entries in children to spawn along
  // with it.
  fort.link = 2;
  fort.children = {&turretA, &turretB};
  ActionActor* parent = engine_->Spawn(&fort, 400, 300, 8.0f, 4);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(engine_->SpawnCount(), 3u);
  // The parent takes its slot and serial before its children do, although its own spawn callback
  // runs after theirs.
  EXPECT_EQ(parent->serial, 0u);
  for (int slot : {1, 2}) {
    // Children take over position, team and lift from the parent, while HP comes from their own
    // record (77 for the second).
    const ActionActor& child = engine_->Actor(slot);
    EXPECT_EQ(child.active, 1);
    EXPECT_EQ(child.serial, uint32_t(slot));
    EXPECT_EQ(child.parent, parent);
    EXPECT_EQ(child.positionNode->x, 400.0f);
    EXPECT_EQ(child.positionNode->y, 300.0f);
    EXPECT_EQ(child.drawable->packet.x, 400.0f);
    EXPECT_EQ(child.team, 4);
    EXPECT_EQ(child.lift, 8.0f);
  }
  EXPECT_EQ(engine_->Actor(2).hp, 77);
  // The children's on-spawn runs first, before they are placed.
  EXPECT_EQ(g_calls, (std::vector<Call>{{'S', 1, -1, 0}, {'S', 2, -1, 0}, {'S', 0, -1, 0}}));
  // A child spawned by itself brings nothing along.
  g_calls.clear();
  ASSERT_NE(engine_->Spawn(&turretA, 0, 0, 0, 1), nullptr);
  EXPECT_EQ(engine_->SpawnCount(), 4u);
  // The fort has children 0 and 1, so the index just past them and a negative one give no actor.
  EXPECT_EQ(engine_->SpawnChild(parent, 2), nullptr);
  EXPECT_EQ(engine_->SpawnChild(parent, -1), nullptr);
}

TEST_F(ActionEngineTest, SpawnAtPutsOneBesideEveryAnchor) {
  UnitRecord anchor = GroundUnit(9);
  UnitRecord other = GroundUnit(10);
  UnitRecord shot = GroundUnit(30);
  const float xs[] = {100, 200, 300};
  for (float x : xs) ASSERT_NE(engine_->Spawn(&anchor, x, 50, 4.0f, 2), nullptr);
  ASSERT_NE(Spawn(other, 500, 50), nullptr);
  engine_->Actor(1).positionNode->SetPos(250, 60);  // anchors are taken where they are now
  EXPECT_EQ(engine_->SpawnAt(&shot, 9, 5, -3), 0);
  // Three anchors, one bystander of another id and three new actors: unit 10 gets nothing beside
  // it.
  ASSERT_EQ(engine_->SpawnCount(), 7u);
  // The anchors' present places plus (5, -3): 100, 250 and 300 become 105, 255 and 305, and the
  // moved one gives y 60 - 3 = 57.
  const float expectX[] = {105, 255, 305};
  const float expectY[] = {47, 57, 47};
  for (int i = 0; i < 3; ++i) {
    const ActionActor& made = engine_->Actor(4 + i);
    EXPECT_EQ(made.unit, &shot);
    // The new actors are on team 4, not on the anchors' team 2.
    EXPECT_EQ(made.team, 4);
    EXPECT_EQ(made.lift, 4.0f);
    EXPECT_EQ(made.positionNode->x, expectX[i]);
    EXPECT_EQ(made.positionNode->y, expectY[i]);
  }
}

// An actor moving forever at (vx, vy) from (x, y), next to walls.
struct PushCase {
  const char* what;
  // Tile coordinates; tile (5, 2) covers x 160-191 and y 64-95.
  std::vector<std::pair<int, int>> walls;
  float x, y, vx, vy;
  int steps;
  float endX, endY;
  // A push clears the speed on the pushed axis only and leaves the other as it was.
  float endVX, endVY;
};

TEST_F(ActionEngineTest, WallsPushActorsOutHalfAPixelClear) {
  // The resting place is the wall's edge, half a pixel and half the box. For a wall from x 160
  // that is 160 - 0.5 - 8 = 151.5; for one that ends at 96 it is 96 + 0.5 + 8 = 104.5.
  const PushCase cases[] = {
      // A wall column at x 160-191: the box's right edge stops at 159.5.
      {"right into a column", {{5, 2}, {5, 3}, {5, 4}}, 140, 100, 3, 0, 10, 151.5f, 100, 0, 0},
      {"left into a column", {{2, 2}, {2, 3}, {2, 4}}, 120, 100, -3, 0, 10, 104.5f, 100, 0, 0},
      {"down onto a row", {{2, 5}, {3, 5}, {4, 5}}, 100, 140, 0, 3, 10, 100, 151.5f, 0, 0},
      {"up under a row", {{2, 2}, {3, 2}, {4, 2}}, 100, 120, 0, -3, 10, 100, 104.5f, 0, 0},
      // A lone wall tile at (160, 160) met corner first, both neighbours free:
      // the axis with the smaller measure is pushed (x: 9 against 11) ...
      {"corner, x nearer", {{5, 5}}, 152, 154, 1, 1, 1, 151.5f, 155, 0, 1},
      // ... and on a tie the y axis.
      {"corner, a tie", {{5, 5}}, 152, 152, 1, 1, 1, 153, 151.5f, 1, 0},
      // Sliding along a wall keeps the free axis moving.
      {"sliding down a column", {{5, 2}, {5, 3}, {5, 4}}, 150, 90, 3, 1, 4, 151.5f, 94, 0, 1},
  };
  for (const PushCase& c : cases) {
    hgtools::TileMapWriter writer(32, 32);
    for (auto [x, y] : c.walls) writer.Set(CMapChip::kCollision, x, y, kWall);
    UseMap(writer);
    UnitRecord unit = GroundUnit();
    ActionActor* a = Spawn(unit, c.x, c.y);
    a->positionNode->SetSpeed(c.vx, c.vy);
    engine_->Step(c.steps);
    EXPECT_FLOAT_EQ(a->positionNode->x, c.endX) << c.what;
    EXPECT_FLOAT_EQ(a->positionNode->y, c.endY) << c.what;
    EXPECT_EQ(a->positionNode->velocityX, c.endVX) << c.what;
    EXPECT_EQ(a->positionNode->velocityY, c.endVY) << c.what;
  }
}

TEST_F(ActionEngineTest, ATimedMoveIntoAWallIsRetargeted) {
  UseMap(Walls({{5, 2}, {5, 3}, {5, 4}}));
  UnitRecord unit = GroundUnit();
  ActionActor* a = Spawn(unit, 140, 100);
  // 60 pixels in 20 frames is 3 a frame, so after 10 steps the actor would be at 170 if the wall
  // were not there.
  a->positionNode->MoveTo(200, 100, 20);
  engine_->Step(10);
  EXPECT_FLOAT_EQ(a->positionNode->x, 151.5f);
  // The target is pulled back along with the position; otherwise the remaining frames would keep
  // driving the actor into the wall.
  EXPECT_FLOAT_EQ(a->positionNode->targetX, 151.5f);
  engine_->Step(20);
  EXPECT_FLOAT_EQ(a->positionNode->x, 151.5f);
  // The shortened move still runs out on time instead of staying pending.
  EXPECT_EQ(a->positionNode->framesLeft, 0);
}

TEST_F(ActionEngineTest, TileValuesPastTheMaskBitsBlockNothing) {
  // 31 is the last bit of a 32-bit mask. Shifting by 32 or more is undefined in C++, so larger
  // tile values have to be sorted out before the mask is tested.
  for (int value : {31, 32, 40, 255}) {
    UseMap(Walls({{5, 2}, {5, 3}, {5, 4}}, value));
    UnitRecord unit = GroundUnit();
    unit.terrainMask = ~1;  // every bit but the open ground's
    ActionActor* a = Spawn(unit, 140, 100);
    a->positionNode->SetSpeed(3, 0);
    engine_->Step(10);
    // 140 + 10 x 3 = 170 is reached only if nothing blocked, which must hold for 32 and above and
    // fail for 31.
    EXPECT_EQ(a->positionNode->x == 170.0f, value >= 32) << value;
  }
}

TEST_F(ActionEngineTest, ShotsOfKindFourDieOnWalls) {
  struct Case {
    // Only the exact value 4 dies. With another bit added (5 or 6) the actor survives, so the
    // value is compared as a whole and not tested as a bit.
    int32_t kindFlags;
    bool dies;
  } cases[] = {{4, true}, {5, false}, {0, false}, {6, false}};
  for (const Case& c : cases) {
    UseMap(Walls({{5, 2}, {5, 3}, {5, 4}}));
    engine_->onDeath = RecordDeath;
    g_calls.clear();
    UnitRecord unit = GroundUnit();
    ActionActor* a = Spawn(unit, 140, 100);
    // Set after the spawn, because Spawn works the flags out from the unit and would overwrite
    // them.
    a->kindFlags = c.kindFlags;
    a->positionNode->SetSpeed(3, 0);
    int steps = 0;
    while (steps < 10 && a->positionNode->x < 150.0f) engine_->Step(1), ++steps;
    // The fourth step takes x from 149 to the wall and ends the loop; this further step must not
    // report a second death.
    engine_->Step(1);
    EXPECT_EQ(CallsOf('D').size(), c.dies ? 1u : 0u) << c.kindFlags;
    EXPECT_EQ(a->hp == 0, c.dies) << c.kindFlags;
  }
}

TEST_F(ActionEngineTest, OverlappingActorsHitEachOtherBothWaysEverySubStep) {
  engine_->onHit = RecordHit;
  UnitRecord unit = GroundUnit();
  ActionActor* a = Spawn(unit, 126, 100);  // cell column 0
  ActionActor* b = Spawn(unit, 136, 100);  // cell column 1: neighbours still meet
  ASSERT_NE(b, nullptr);
  // The argument is a number of sub-steps, and touches are looked for in each of them.
  engine_->Step(2);
  EXPECT_EQ(a->cellX, 0);
  EXPECT_EQ(b->cellX, 1);
  // Each sub-step reports the pair twice, once from each side, because the callback treats its
  // first actor as the one concerned.
  EXPECT_EQ(g_calls, (std::vector<Call>{{'H', 0, 1, -1}, {'H', 1, 0, -1}, {'H', 0, 1, -1}, {'H', 1, 0, -1}}));
}

TEST_F(ActionEngineTest, HitsNeedOverlappingBoxesAndHeightsAndCollidableActors) {
  struct Case {
    const char* what;
    // The first actor's box ends at x 108. At 116 the other begins exactly there, which counts as
    // a touch; at 116.5 there is a gap.
    float otherX;
    // Lifts the other's 0 to 32 range. Unlike the boxes, ranges that merely meet at 32 do not
    // count.
    float otherHeight;
    int32_t otherKindFlags;
    int32_t otherState;
    // Two for a meeting, one from each side, and otherwise none.
    size_t hits;
  } cases[] = {
      {"boxes touching at an edge", 116, 0, 0, 0, 2},
      {"boxes apart", 116.5f, 0, 0, 0, 0},
      {"height ranges touching", 100, 32, 0, 0, 0},
      {"height ranges overlapping", 100, 31.5f, 0, 0, 2},
      {"no actor collisions", 100, 0, 1, 0, 0},
      {"state 1", 100, 0, 0, 1, 0},
      {"no tile collisions only", 100, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    UseMap(hgtools::TileMapWriter(32, 32));
    engine_->onHit = RecordHit;
    g_calls.clear();
    UnitRecord unit = GroundUnit();
    Spawn(unit, 100, 100);
    ActionActor* other = Spawn(unit, c.otherX, 100);
    other->height = c.otherHeight;
    other->kindFlags = c.otherKindFlags;
    other->state = c.otherState;
    engine_->Step(1);
    EXPECT_EQ(CallsOf('H').size(), c.hits) << c.what;
  }
}

TEST_F(ActionEngineTest, PendingDamageIsTakenAtTheEndOfTheSubStep) {
  engine_->onDeath = RecordDeath;
  UnitRecord unit = GroundUnit();
  ActionActor* a = Spawn(unit, 100, 100);
  ActionActor* b = Spawn(unit, 300, 100);
  ActionActor* c = Spawn(unit, 500, 100);
  a->pendingDamage = 12;
  b->pendingDamage = 30;
  c->hp = 0;
  c->pendingDamage = 5;
  engine_->Step(1);
  // 30 - 12 = 18; the pending amount is used up, so the next sub-step does not take it again.
  EXPECT_EQ(a->hp, 18);
  EXPECT_EQ(a->pendingDamage, 0);
  EXPECT_EQ(b->hp, 0);
  EXPECT_EQ(b->pendingDamage, 0);
  EXPECT_EQ(c->pendingDamage, 5);  // already down: kept
  // The death call sees HP 0 and the spawn count.
  EXPECT_EQ(g_calls, (std::vector<Call>{{'D', 1, 0, 3}}));
  a->pendingDamage = -2147483647;  // a heal past the top stays a number
  engine_->Step(1);
  // 18 + 2147483647 does not fit in 32 bits, so the sum is held at the largest value instead of
  // wrapping to a negative HP. The unit's maximum of 30 does not limit it.
  EXPECT_EQ(a->hp, 2147483647);
}

TEST_F(ActionEngineTest, AJumpLandsAtExactlyZero) {
  engine_->onLanded = RecordLanded;
  UnitRecord unit = GroundUnit();
  ActionActor* a = Spawn(unit, 100, 100);
  a->jumping = 1;
  a->verticalSpeed = 8.0f;
  a->gravity = 0.9f;
  int steps = 0;
  while (CallsOf('L').empty() && steps < 100) {
    engine_->Step(1);
    ++steps;
    if (CallsOf('L').empty()) {
      ASSERT_GT(a->height, 0.0f) << steps;
    }
  }
  // The height moves by the speed before gravity reduces that speed. After 18 steps it is 18 x 8 -
  // 0.9 x 153 = 6.3; the 19th would bring it to -1.9, which becomes exactly 0.
  EXPECT_EQ(steps, 19);
  EXPECT_EQ(a->height, 0.0f);
  EXPECT_EQ(a->jumping, 0);
  EXPECT_EQ(g_calls, (std::vector<Call>{{'L', 0, -1, 512}}));
  // Landing clears the jumping flag, so later steps do not land the actor again.
  engine_->Step(5);
  EXPECT_EQ(CallsOf('L').size(), 1u);
}

TEST_F(ActionEngineTest, ASlotSwitchedOnWithoutAUnitIsLeftAlone) {
  engine_->onHit = RecordHit;
  UnitRecord unit = GroundUnit();
  Spawn(unit, 100, 100);
  Spawn(unit, 100, 100);
  engine_->Actor(1).unit = nullptr;  // as a callback might leave a slot
  engine_->Step(2);
  engine_->Draw();
  // The neighbour carries on as usual, while the slot without a unit is neither stepped nor
  // matched for touches.
  EXPECT_EQ(engine_->Actor(0).stepCounter, 2);
  EXPECT_EQ(engine_->Actor(1).stepCounter, 0);
  EXPECT_TRUE(CallsOf('H').empty());
}

TEST_F(ActionEngineTest, CountdownsAndStepCountersRunPerSubStep) {
  UnitRecord unit = GroundUnit();
  ActionActor* a = Spawn(unit, 100, 100);
  a->countdown = 2;
  engine_->Step(0);  // at least one
  engine_->Step(3);
  // Step(0) still runs one sub-step, and 1 + 3 = 4.
  EXPECT_EQ(a->stepCounter, 4);
  // Stops at 0 instead of running on to -2.
  EXPECT_EQ(a->countdown, 0);
  EXPECT_EQ(a->animTick, 4u);
}

// Frames after a number of sub-steps, each followed by a draw.
struct AnimationCase {
  const char* what;
  // 0 loops, 1 plays once and then frees the actor, 2 picks the frame from the HP; 3 and unknown
  // values keep the frame.
  int32_t mode;
  int32_t frames;
  int32_t maxHp;
  int32_t hp;
  int steps;
  uint32_t frame;
  bool active;
};

TEST_F(ActionEngineTest, AnimationAdvancesEverySixteenSubSteps) {
  // In the HP mode the frame rises as HP falls: with 4 frames, 30 of 30 shows frame 0, 15 shows 2
  // and none shows 3. HP above the maximum, or a maximum smaller than the frame count, must stay
  // at frame 0 and not lead outside the sheet.
  const AnimationCase cases[] = {
      {"loop, before the 16th", 0, 3, 30, 30, 15, 0, true},
      {"loop, at the 16th", 0, 3, 30, 30, 16, 1, true},
      {"loop, wrapped", 0, 3, 30, 30, 48, 0, true},
      {"once, on its last frame", 1, 2, 30, 30, 16, 1, true},
      {"once, then gone", 1, 2, 30, 30, 32, 0, false},
      {"by HP, full", 2, 4, 30, 30, 16, 0, true},
      {"by HP, half", 2, 4, 30, 15, 16, 2, true},
      {"by HP, none left", 2, 4, 30, 0, 16, 3, true},
      {"by HP, more than full", 2, 4, 30, 90, 16, 0, true},
      {"by HP, one frame", 2, 1, 30, 10, 16, 0, true},
      {"by HP, too little HP", 2, 4, 2, 1, 16, 0, true},
      {"by HP, no HP at all", 2, 4, 0, 0, 16, 0, true},
      {"hold", 3, 4, 30, 30, 32, 0, true},
      {"no frames", 0, 0, 30, 30, 32, 0, true},
      {"another mode", 7, 4, 30, 30, 32, 0, true},
  };
  for (const AnimationCase& c : cases) {
    UseMap(hgtools::TileMapWriter(32, 32));
    UnitRecord unit = GroundUnit();
    unit.animMode = c.mode;
    unit.frameCount = c.frames;
    unit.maxHp = c.maxHp;
    ActionActor* a = Spawn(unit, 100, 100);
    // Spawn starts the actor at the unit's maximum, so a different HP has to be set afterwards.
    a->hp = c.hp;
    for (int s = 0; s < c.steps; ++s) {
      engine_->Step(1);
      engine_->Draw();
    }
    EXPECT_EQ(a->animFrame, c.frame) << c.what;
    EXPECT_EQ(a->active == 1, c.active) << c.what;
  }
}

TEST_F(ActionEngineTest, DrawPicksTheCellByFrameAndFacingAndLiftsBySizeAndHeight) {
  UnitRecord unit = GroundUnit();
  unit.shadow = 1;
  ActionActor* a = Spawn(unit, 200, 300);
  a->animFrame = 2;
  a->facingX = -1.0f;  // left: row 3
  a->facingY = 0.0f;
  a->lift = 10.0f;
  a->height = 20.0f;
  // Empties the packet list, so that only what the next Draw enters is looked at.
  global_->drawMgr->Flush();
  engine_->Draw();
  const std::vector<DrawPacket> packets = Packets();
  ASSERT_EQ(packets.size(), 2u);
  // The shadow is found by its texture, so the check does not depend on which of the two is drawn
  // first.
  const DrawPacket& shadow = packets[0].textureId == CToviActionEngine::kShadowTexture ? packets[0] : packets[1];
  const DrawPacket& sprite = packets[0].textureId == CToviActionEngine::kShadowTexture ? packets[1] : packets[0];
  EXPECT_EQ(sprite.textureId, 5);
  // The frame chooses the column and the facing the row: 64 + 2 x 32 = 128 across and 32 + 3 x 32
  // = 128 down.
  EXPECT_EQ(sprite.srcU, 64.0f + 2 * 32);
  EXPECT_EQ(sprite.srcV, 32.0f + 3 * 32);
  EXPECT_EQ(sprite.x, 200.0f);
  EXPECT_EQ(sprite.y, 300.0f - 5.0f - 20.0f);
  EXPECT_FLOAT_EQ(sprite.depth, 0.2f + 30.0f + 0.2f);
  // The shadow shrinks with the height: 0.7 x 32 x 0.9 = 20.16, cut to 20.
  EXPECT_EQ(shadow.x, 200.0f);
  // The shadow stays on the ground at the actor's own y, while the sprite above it rises with the
  // height.
  EXPECT_EQ(shadow.y, 300.0f);
  // Twice the cut height, 2 x 20 = 40; the offset of minus half the width centres it under the
  // actor.
  EXPECT_EQ(shadow.width, 40.0f);
  EXPECT_EQ(shadow.height, 20.0f);
  EXPECT_EQ(shadow.offsetX, -20.0f);
  EXPECT_EQ(shadow.colour[0], 0xC8FFFFFFu);

  // No direction: the row stays; no facing counts as down.
  unit.noDirection = 1;
  global_->drawMgr->Flush();
  engine_->Draw();
  EXPECT_EQ(a->drawable->packet.srcV, 32.0f);
  // Draw reads the unit through the actor's pointer, so the changed flag counts from the next call
  // on.
  unit.noDirection = 0;
  a->facingX = a->facingY = 0.0f;
  engine_->Draw();
  EXPECT_EQ(a->drawable->packet.srcV, 32.0f + 2 * 32);
}

TEST_F(ActionEngineTest, DrawSkipsHiddenFilteredAndUntexturedActors) {
  engine_->onDrawFilter = RecordDrawFilter;
  engine_->onPostDraw = RecordPostDraw;
  UnitRecord unit = GroundUnit();
  UnitRecord untextured = GroundUnit();
  untextured.texture = UnitRecord::kNoTexture;
  Spawn(unit, 100, 100);
  Spawn(unit, 1280 + 32 + 100, 100);  // right of the view by more than a cell
  Spawn(untextured, 100, 100);
  // Switched off right after the spawn: an inactive slot reaches neither the filter nor the
  // post-draw.
  Spawn(unit, 100, 100)->active = 0;
  global_->drawMgr->Flush();
  engine_->Draw();
  EXPECT_EQ(global_->drawMgr->PacketCount(), 1);
  // The actor outside the view still gets both callbacks and merely enters no packet; the
  // untextured one in slot 2 gets none.
  EXPECT_EQ(g_calls, (std::vector<Call>{{'F', 0, -1, 0}, {'P', 0, -1, 0}, {'F', 1, -1, 0}, {'P', 1, -1, 0}}));
  // The camera brings the far one into view.
  graphics_.SetCameraOffset(120, 0);
  global_->drawMgr->Flush();
  engine_->Draw();
  // 1412 - 120 = 1292 is less than one 32-pixel cell past the right edge, which still counts as
  // visible.
  EXPECT_EQ(global_->drawMgr->PacketCount(), 2);
  graphics_.SetCameraOffset(0, 0);
  // A filter that says no draws nothing, and the post-draw still runs.
  g_drawFilterResult = 0;
  g_calls.clear();
  global_->drawMgr->Flush();
  engine_->Draw();
  EXPECT_EQ(global_->drawMgr->PacketCount(), 0);
  EXPECT_EQ(CallsOf('P').size(), 2u);
}

TEST_F(ActionEngineTest, FindInRadiusCountsActorsOnTheCircle) {
  UnitRecord unit = GroundUnit();
  Spawn(unit, 130, 140);  // 50 from (100, 100)
  Spawn(unit, 100, 151);  // 51
  Spawn(unit, 100, 100);
  Spawn(unit, 70, 60)->active = 0;
  // One place per slot, so that the largest possible result fits.
  ActionActor* found[CToviActionEngine::kMaxActors] = {};
  // (130, 140) is 30 and 40 away, exactly 50, so the circle itself belongs to the search. The
  // freed actor at (70, 60) is just as far and is left out.
  EXPECT_EQ(engine_->FindInRadius({100, 100}, 50.0f, found), 2);
  // Results come in slot order, not by distance.
  EXPECT_EQ(found[0]->slotIndex, 0);
  EXPECT_EQ(found[1]->slotIndex, 2);
  // A null list is allowed when only the count is wanted.
  EXPECT_EQ(engine_->FindInRadius({100, 100}, 49.99f, nullptr), 1);
  // An actor stands on the centre itself; a comparison of squared distances alone would count it,
  // so a negative radius needs its own answer.
  EXPECT_EQ(engine_->FindInRadius({100, 100}, -1.0f, nullptr), 0);
}

TEST_F(ActionEngineTest, MinimapAndItsDots) {
  global_->drawMgr->Flush();
  engine_->DrawMinimap();
  engine_->DrawMinimapDot(0xFF00FF00u, 2.0f, 512, 256);
  const std::vector<DrawPacket> packets = Packets();
  ASSERT_EQ(packets.size(), 2u);
  const DrawPacket& image = packets[0];
  EXPECT_EQ(image.textureId, CToviActionEngine::kMinimapTexture);
  EXPECT_EQ(image.layer, 4);
  EXPECT_EQ(image.offsetX, 380.0f);
  EXPECT_EQ(image.offsetY, 8.0f);
  EXPECT_EQ(image.width, 96.0f);
  EXPECT_EQ(image.height, 96.0f);
  // One canvas pixel per tile: only the 32 x 32 part the map uses is stretched to 96 x 96.
  EXPECT_EQ(image.srcW, 32.0f);
  EXPECT_EQ(image.srcH, 32.0f);
  const DrawPacket& dot = packets[1];
  // The world position is scaled to the picture and moved by its offset: 512 / 1024 x 96 + 380 =
  // 428 and 256 / 1024 x 96 + 8 = 32.
  EXPECT_EQ(dot.x, 428.0f);
  EXPECT_EQ(dot.y, 32.0f);
  EXPECT_EQ(dot.width, 2.0f);
  EXPECT_EQ(dot.colour[0], 0xFF00FF00u);
}

// The minimap canvas in slot 84: one pixel per tile.
class MinimapCanvasTest : public ActionEngineTest {
 protected:
  // The base constructor has already set up an engine, but before this texture existed. A test
  // therefore calls UseMap again to have the tiles drawn on the canvas.
  MinimapCanvasTest() {
    folder_.Write("res/texture/white.bmp", hgtools::ImageWriter(512, 512, 0xFF000000u).Bmp(true));
    EXPECT_EQ(graphics_.CreateTex(CToviActionEngine::kMinimapTexture, "res/texture/white.bmp"), 1);
  }
  // Reads one pixel through a lock, or gives 0 if there is no canvas or it cannot be locked. Rows
  // are pitch bytes apart, which may be more than the width times four.
  uint32_t Pixel(int x, int y) {
    compat::d3d9::Texture* canvas = graphics_.GetTexture(CToviActionEngine::kMinimapTexture);
    compat::d3d9::LockedRect locked;
    if (canvas == nullptr || compat::d3d9::Failed(canvas->LockRect(0, &locked, nullptr, 0))) return 0;
    const uint32_t value =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) + y * locked.pitch)[x];
    // The pointer counts only while the lock is held, so the value is copied out before this call.
    canvas->UnlockRect(0);
    return value;
  }
};

TEST_F(MinimapCanvasTest, WallsAndFloorsAreDrawnInsideTheCanvas) {
  UseMap(Walls({{3, 4}, {31, 31}}));
  EXPECT_EQ(Pixel(3, 4), 0xA0404040u);
  EXPECT_EQ(Pixel(31, 31), 0xA0404040u);
  EXPECT_EQ(Pixel(4, 4), 0xA0808080u);
  // The first column and the first row past the map carry no tile and read white.
  EXPECT_EQ(Pixel(32, 4), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(3, 32), 0xFFFFFFFFu);

  // A map wider and higher than the canvas shows its top-left 512 x 512.
  hgtools::TileMapWriter large(600, 520);
  // The first wall falls on the canvas's last pixel; the second lies outside it and must be
  // skipped rather than written past the locked picture.
  large.Set(CMapChip::kCollision, 511, 511, kWall).Set(CMapChip::kCollision, 599, 519, kWall);
  UseMap(large);
  EXPECT_EQ(Pixel(511, 511), 0xA0404040u);
  EXPECT_EQ(Pixel(510, 511), 0xA0808080u);
}

TEST_F(ActionEngineTest, ReleaseDropsTheDrawablesAndSetupStartsAgain) {
  // Drawables that do not belong to the engine form the baseline; each actor then adds one.
  const int others = global_->drawMgr->LiveDrawTexCount();  // the text device's
  UnitRecord unit = GroundUnit();
  Spawn(unit, 100, 100);
  Spawn(unit, 100, 100);
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), others + 2);
  engine_->Release();
  EXPECT_FALSE(engine_->IsSetUp());
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), others);
  // The slots can still be asked for after a release, but their nodes are gone.
  EXPECT_EQ(engine_->Actor(0).positionNode, nullptr);
  EXPECT_EQ(Spawn(unit, 0, 0), nullptr);
  engine_->Release();  // twice is harmless
  ASSERT_TRUE(engine_->Setup(CToviActionEngine::kKnightOwner, &map_));
  EXPECT_EQ(engine_->SpawnCount(), 0u);
  ActionActor* a = Spawn(unit, 0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->slotIndex, 0);
  // After a release Setup takes the new owner id, unlike a second Setup on a running engine.
  EXPECT_EQ(a->drawable->OwnerId(), CToviActionEngine::kKnightOwner);
  engine_.reset();  // the destructor releases
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), others);
}

// A controller that counts its deletions.
struct CountedController : ActorController {
  // The counter is only pointed to, so it has to outlive every controller that counts into it.
  explicit CountedController(int* deleted) : deleted_(deleted) {}
  ~CountedController() override { ++*deleted_; }
  int* deleted_;
};

TEST_F(ActionEngineTest, TheBattlesFieldsStartFreshInEveryRespawnedSlot) {
  UnitRecord unit = GroundUnit();
  ActionActor* a = Spawn(unit, 100, 100);
  ActionActor* b = Spawn(unit, 200, 100);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  int deleted = 0;
  // Lives on the stack and belongs to the test, so an actor linked to it must not delete it.
  // Declared after the counter, which its own destructor still uses.
  CountedController linked(&deleted);
  // Each field gets a value a new actor would not have, so that anything the respawn forgets to
  // reset shows up below.
  a->target = b->Handle();
  a->lastTargetIndex = 7;
  a->aiState = 5;
  a->signalWord = 32;
  a->triggerCounter = 9;
  a->recruitable = 1;
  a->flashFrames = 12;
  a->countdown = 120;
  a->parent = b;
  // Attaching hands ownership to the actor, whereas linking only lends the controller.
  a->AttachController(std::make_unique<CountedController>(&deleted));
  b->LinkController(&linked);
  EXPECT_EQ(engine_->Resolve(a->target), b);

  // Clearing the flag only frees the slot; the old controller is deleted when the next actor moves
  // in.
  a->active = 0;
  ActionActor* again = Spawn(unit, 50, 50);
  ASSERT_EQ(again, a);
  EXPECT_EQ(deleted, 1) << "the owned controller goes with the old actor";
  EXPECT_TRUE(again->target.IsNone());
  EXPECT_EQ(again->lastTargetIndex, -1);
  EXPECT_EQ(again->aiState, 0);
  EXPECT_EQ(again->signalWord, 0u);
  EXPECT_EQ(again->triggerCounter, 0);
  EXPECT_EQ(again->recruitable, 0);
  EXPECT_EQ(again->flashFrames, 0);
  EXPECT_EQ(again->countdown, 0);
  EXPECT_EQ(again->parent, nullptr);
  EXPECT_EQ(again->Controller(), nullptr);

  // A handle kept across the slot's reuse no longer finds anything.
  const ActorHandle old = b->Handle();
  b->active = 0;
  EXPECT_EQ(engine_->Resolve(old), nullptr);
  ActionActor* reused = Spawn(unit, 10, 10);
  ASSERT_EQ(reused, b);
  EXPECT_EQ(deleted, 1) << "a linked controller stays its battle's";
  EXPECT_EQ(engine_->Resolve(old), nullptr);
  EXPECT_EQ(engine_->Resolve(reused->Handle()), reused);
  EXPECT_EQ(engine_->Resolve({}), nullptr);
  // An index just past the last slot is answered with null instead of being looked up.
  EXPECT_EQ(engine_->Resolve({CToviActionEngine::kMaxActors, 0}), nullptr);

  reused->AttachController(std::make_unique<CountedController>(&deleted));
  engine_->Release();
  EXPECT_EQ(deleted, 2) << "released with the engine";
}

// Callbacks that end the battle: the battle releases the engine from inside them.
template <char What>
int EndsBattle(CToviActionEngine* engine, ActionActor* actor, ActionActor*, int) {
  // The letter comes from the template argument, so one body serves every callback under test.
  g_calls.push_back({What, Slot(actor), -1, 0});
  // The engine is still walking its actors when this is called, so it may not take their records
  // away until the callback has returned.
  engine->Release();
  // The actor stays readable until the callback returns.
  EXPECT_NE(actor->unit, nullptr);
  // As a draw filter this answers yes, so a sprite that stays undrawn is due to the release and
  // not to the answer.
  return 1;
}

struct EndCase {
  const char* name;
  // Pointer to the engine member that receives the callback, which lets one loop go through all
  // the kinds.
  ActorCallback CToviActionEngine::*slot;
  ActorCallback callback;
  char what;
};

TEST_F(ActionEngineTest, ACallbackThatEndsTheBattleReleasesOnceTheEngineIsDone) {
  const EndCase cases[] = {
      {"death", &CToviActionEngine::onDeath, EndsBattle<'D'>, 'D'},
      {"hit", &CToviActionEngine::onHit, EndsBattle<'H'>, 'H'},
      {"post-move", &CToviActionEngine::onPostMove, EndsBattle<'M'>, 'M'},
      {"landed", &CToviActionEngine::onLanded, EndsBattle<'L'>, 'L'},
      {"draw filter", &CToviActionEngine::onDrawFilter, EndsBattle<'F'>, 'F'},
      {"spawn", &CToviActionEngine::onSpawn, EndsBattle<'S'>, 'S'},
  };
  UnitRecord unit = GroundUnit();
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseMap(hgtools::TileMapWriter(32, 32));
    // Counted after UseMap, when the fresh engine has no actors and so no drawables of its own.
    const int others = global_->drawMgr->LiveDrawTexCount();
    g_calls.clear();
    // Three overlapping actors, all dying and all landing in the first sub-step.
    for (int i = 0; i < 3; ++i) {
      ActionActor* actor = Spawn(unit, 100, 100);
      ASSERT_NE(actor, nullptr);
      // 100 is more than the 30 HP, and the falling speed lands the actor at once. Every kind of
      // callback thus has three actors to fire for, and a second call would reveal that the engine
      // went on after the release.
      actor->pendingDamage = 100;
      actor->jumping = 1;
      actor->verticalSpeed = -1.0f;
    }
    // Would record a call if drawing continued after the filter. The tested callback is set only
    // now as well, so the three spawns above cannot trigger it.
    engine_->onPostDraw = RecordPostDraw;
    (*engine_).*c.slot = c.callback;
    if (c.what == 'S') {
      EXPECT_EQ(Spawn(unit, 100, 100), nullptr) << "the spawn that ended the battle returns nothing";
    } else if (c.what == 'F') {
      engine_->Draw();
    } else {
      // Asks for more sub-steps than will run: the release in the first must end the loop.
      engine_->Step(3);
    }
    EXPECT_FALSE(engine_->IsSetUp());
    ASSERT_EQ(g_calls.size(), 1u) << "nothing is called after the release";
    EXPECT_EQ(g_calls[0].what, c.what);
    EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), others);
    EXPECT_EQ(engine_->Actor(0).positionNode, nullptr);
    // Later calls find a released engine and do nothing.
    engine_->Step(1);
    engine_->Draw();
    EXPECT_EQ(Spawn(unit, 0, 0), nullptr);
    EXPECT_EQ(g_calls.size(), 1u);
    // The battle may set it up again for the next stage.
    ASSERT_TRUE(engine_->Setup(CToviActionEngine::kEvilLordOwner, &map_));
    (*engine_).*c.slot = nullptr;
    // The callback is cleared before this spawn, which would otherwise end the battle once more.
    EXPECT_NE(Spawn(unit, 0, 0), nullptr);
  }
}

TEST_F(ActionEngineTest, SetUpFromInsideACallbackIsRefused) {
  // A lambda without captures can still use a static, so the map reaches the callback this way.
  static CMapChip* map = nullptr;
  map = &map_;
  engine_->onPostMove = [](CToviActionEngine* engine, ActionActor*, ActionActor*, int) {
    // The map is valid and the owner known; the call is turned down only because the engine is in
    // the middle of a step.
    EXPECT_FALSE(engine->Setup(CToviActionEngine::kKnightOwner, map));
    return 0;
  };
  UnitRecord unit = GroundUnit();
  ASSERT_NE(Spawn(unit, 100, 100), nullptr);
  hgtools::LogCapture log;
  engine_->Step(1);
  EXPECT_EQ(log.Count(), 1u);
  // The refusal leaves the running engine as it was.
  EXPECT_TRUE(engine_->IsSetUp());
}

TEST_F(ActionEngineTest, TheEngineAndEachModeDrawerShareAnOwnerIdButNotTheirDrawables) {
  struct DrawerCase {
    const char* name;
    uint32_t owner;
    // Makes the drawer on demand, so each round gets a new one after the engine has spawned its
    // actor.
    std::unique_ptr<CDrawDori> (*make)();
  };
  const DrawerCase cases[] = {
      {"evil lord", CToviActionEngine::kEvilLordOwner, [] { return std::unique_ptr<CDrawDori>(new CDrawSatan()); }},
      {"knight", CToviActionEngine::kKnightOwner, [] { return std::unique_ptr<CDrawDori>(new CDrawKnight()); }},
      {"princess", CToviActionEngine::kPrincessOwner, [] { return std::unique_ptr<CDrawDori>(new CDrawPrincess()); }},
  };
  UnitRecord unit = GroundUnit();
  for (const DrawerCase& c : cases) {
    // Either side may go first, and whichever remains must keep working drawables.
    for (bool engineFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (engineFirst ? ", engine released first" : ", drawer deleted first"));
      engine_.reset();
      const int others = global_->drawMgr->LiveDrawTexCount();
      engine_ = std::make_unique<CToviActionEngine>();
      ASSERT_TRUE(engine_->Setup(c.owner, &map_));
      ActionActor* actor = Spawn(unit, 100, 100);
      ASSERT_NE(actor, nullptr);
      std::unique_ptr<CDrawDori> drawer = c.make();
      // The equal ids are the point of the test: dropping every drawable with this owner id would
      // take the other side's along.
      ASSERT_EQ(drawer->Owner(), c.owner);
      ASSERT_NE(drawer->Picture(), nullptr);
      if (engineFirst) {
        engine_->Release();
        ASSERT_TRUE(DrawTexAlive(drawer->Picture())) << "the drawer's sprites stay";
        // Uses the drawer after the engine's release, to show that its picture is not merely alive
        // but usable.
        drawer->PlacePicture(10.0f, 10.0f, 2.0f, 0xFFFFFFFFu);
        drawer.reset();
      } else {
        CDrawTex* sprite = actor->drawable;
        drawer.reset();
        ASSERT_TRUE(DrawTexAlive(sprite)) << "the actor's sprite stays";
        engine_->Step(1);
        engine_->Draw();
        engine_->Release();
      }
      // Back to the baseline, so neither order leaves a drawable behind.
      EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), others);
    }
  }
}

TEST(MovableNodeInPlace, ANodeHeldAmongPlainWordsStartsEmptyAndEnds) {
  // A record of three words, a node and one more word, as kept in an array.
  struct Record {
    int32_t words[3];
    // Raw bytes carry no alignment of their own, so the node's is asked for explicitly.
    alignas(cMovableNode) unsigned char node[sizeof(cMovableNode)];
    int32_t last;
  };
  Record records[4];
  // Fills the memory with a pattern other than zero, so a field that InitInPlace does not set
  // cannot pass for an empty one.
  std::memset(records, 0xAB, sizeof records);
  for (Record& record : records) {
    cMovableNode* node = cMovableNode::InitInPlace(record.node);
    ASSERT_EQ(static_cast<void*>(node), static_cast<void*>(record.node));
    EXPECT_FALSE(node->boundsOn);
    EXPECT_EQ(node->GetBox(), nullptr);
    EXPECT_EQ(node->x, 0.0f);
    EXPECT_EQ(node->velocityY, 0.0f);
    EXPECT_EQ(node->framesLeft, 0);
    node->MoveTo(10.0f, 0.0f, 5);
    node->Update();
    // 10 pixels in 5 frames is 2 for the first update.
    EXPECT_FLOAT_EQ(node->x, 2.0f);
    // Ends the node but leaves its memory alone, which is part of the record.
    cMovableNode::DestroyInPlace(node);
    EXPECT_EQ(record.last, static_cast<int32_t>(0xABABABABu)) << "the words beside it are left alone";
  }
  // Null is accepted by both calls, and no node is made from it.
  EXPECT_EQ(cMovableNode::InitInPlace(nullptr), nullptr);
  cMovableNode::DestroyInPlace(nullptr);
}

TEST_F(ActionEngineTest, TheTerrainRuleLetsWallsStopUnitsWithoutHitFlags) {
  // A table without hit flags (every hit mask 0): by the hit-mask rule the
  // actor would pass the wall; by the terrain rule its terrain mask stops it.
  UseMap(Walls({{5, 3}}));
  // Set after UseMap, which makes a new engine, and before the spawns, where the rule decides the
  // actors' flags.
  engine_->collisionRule = CToviActionEngine::CollisionRule::kByTerrain;
  engine_->onHit = RecordHit;
  UnitRecord walker = GroundUnit();
  walker.hitMask = 0;
  UnitRecord flyer = GroundUnit();
  flyer.hitMask = 0;
  flyer.terrainMask = 0;
  ActionActor* a = Spawn(walker, 150, 100);
  ActionActor* b = Spawn(flyer, 150, 100);
  EXPECT_EQ(a->kindFlags, ActionActor::kNoActorCollision);
  // Under this rule the no-tile flag comes from the empty terrain mask and no longer from the hit
  // mask.
  EXPECT_EQ(b->kindFlags, ActionActor::kNoActorCollision | ActionActor::kNoTileCollision);
  a->positionNode->SetSpeed(2, 0);
  b->positionNode->SetSpeed(2, 0);
  engine_->Step(20);
  EXPECT_EQ(a->positionNode->x, 160.0f - 8.0f - 0.5f) << "stopped half a pixel before the wall";
  EXPECT_EQ(b->positionNode->x, 190.0f) << "nothing blocks it";
  // Both started on the same spot, yet without hit flags actors do not touch each other under
  // either rule.
  EXPECT_TRUE(CallsOf('H').empty());
  // A unit with hit flags still touches others under the terrain rule.
  UnitRecord hitter = GroundUnit();
  ActionActor* c = Spawn(hitter, 400, 400);
  ActionActor* d = Spawn(hitter, 400, 400);
  EXPECT_EQ(c->kindFlags, 0);
  engine_->Step(1);
  EXPECT_EQ(CallsOf('H'), (std::vector<Call>{{'H', c->slotIndex, d->slotIndex, -1}, {'H', d->slotIndex, c->slotIndex, -1}}));
}

}  // namespace
