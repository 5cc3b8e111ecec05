// Tests of the castle gate: the doorway wall per scroll direction, the door's sounds and openness, the gate object's place, growth and touch, the ambient spawner's pauses, and the door picture by openness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/princess/gate/CPrincessGate.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/map/PrincessMapFixture.h"

namespace {

// Drives a CPrincessGate through a fake of its links and checks both what the gate asks of the
// game and what it reports back. FakeGateLinks answers the gate's questions from plain fields,
// which a test sets before the next call, and records finishes, spawns and sounds for later
// checks. GateTest joins that fake, a gate already initialised and the mode root, whose registry
// leads the static touch handler to the gate. After a change of direction or balance row, Init has
// to run again before the gate object or the speeds follow.
class FakeGateLinks : public PrincessGateLinks {
 public:
  int ScrollDirection() const override { return direction; }
  float FinishMargin() const override { return margin; }
  Vec2 MapSize() const override { return size; }
  RectF ViewRect() const override { return view; }
  bool HasPrincess() const override { return hasPrincess; }
  bool PrincessControllable() const override { return controllable; }
  void StartFinish() override { ++finishes; }
  // Hands out the fake's own member instead of a new unit, so the pointer the gate keeps is valid
  // as long as the fake lives, and a second Init gets the same object back.
  PrincessTreasure* SpawnGateObject(int32_t unitId, const Vec2& at) override {
    spawnedUnit = unitId;
    object.sprite.x = at.x + 1000.0f;  // the gate places it itself
    return &object;
  }
  void SpawnAmbient(int32_t unitId, const Vec2& at) override {
    ambientUnit = unitId;
    ambient.push_back(at);
  }
  void PlaySound(const char* name) override { sounds.emplace_back(name); }

  int direction = 0;
  // Depth of the zone at the start end: 64 covers x 0 to 64 on a rightward map and 896 to 960 on a
  // leftward one.
  float margin = 64.0f;
  Vec2 size{960.0f, 270.0f};
  RectF view{0.0f, 0.0f, 480.0f, 270.0f};
  bool hasPrincess = true;
  bool controllable = true;
  int finishes = 0;
  PrincessTreasure object;
  int32_t spawnedUnit = -1;
  int32_t ambientUnit = -1;
  std::vector<Vec2> ambient;
  std::vector<std::string> sounds;
};

class GateTest : public princessmaptest::PrincessMapFixture {
 protected:
  GateTest() { gate_.Init(); }

  // Declared before gate_, which takes its address: the fake is built first and destroyed last.
  FakeGateLinks links_;
  CPrincessGate gate_{&links_};
};

// Block corrects the wanted move in place. A box beside the doorway and wholly in the zone is
// shifted sideways into the opening; one that straddles the zone's edge is put back outside the
// zone.
TEST_F(GateTest, TheWallBesideTheDoorwayPushesBoxesIntoItOrOutOfTheZone) {
  // A 16 x 16 box; the zone is 64 deep at the start end; horizontal maps are
  // 960 x 270, vertical ones 480 x 960.
  const RectF box{-8.0f, -8.0f, 8.0f, 8.0f};
  struct Case {
    const char* what;
    int direction;
    Vec2 position;
    Vec2 move;
    bool blocked;
    Vec2 result;
  };
  // The corrected component replaces the wanted one. In the second row 60 + 38 - 8 = 90 sets the
  // box's top on the opening's upper side, in the third 220 - 48 + 8 = 180 sets its bottom on the
  // lower side. Across the edge, 60 + 12 - 8 = 64 leaves the box flush with the zone.
  const Case cases[] = {
      {"right: in the doorway", 0, {30, 135}, {-5, 0}, false, {-5, 0}},
      {"right: above the doorway, wholly in the zone", 0, {30, 60}, {-5, 0}, true, {-5, 38}},
      {"right: below the doorway, wholly in the zone", 0, {30, 220}, {0, 2}, true, {0, -48}},
      {"right: above the doorway across the zone's edge", 0, {60, 60}, {0, 0}, true, {12, 0}},
      {"right: past the zone", 0, {100, 60}, {-5, 0}, false, {-5, 0}},
      {"left: above the doorway, wholly in the zone", 1, {930, 60}, {5, 0}, true, {5, 38}},
      {"left: above the doorway across the zone's edge", 1, {900, 60}, {0, 0}, true, {-12, 0}},
      {"down: left of the doorway, wholly in the zone", 2, {150, 30}, {0, 0}, true, {52, 0}},
      {"down: in the doorway", 2, {240, 30}, {0, -3}, false, {0, -3}},
      {"down: right of the doorway across the zone's edge", 2, {300, 60}, {0, 0}, true, {0, 12}},
      {"up: right of the doorway, wholly in the zone", 3, {300, 930}, {0, 0}, true, {-22, 0}},
      {"up: left of the doorway across the zone's edge", 3, {150, 900}, {0, 0}, true, {0, -12}},
      {"a stage without a direction has no wall", 7, {30, 60}, {0, 0}, false, {0, 0}},
  };
  for (const Case& c : cases) {
    links_.direction = c.direction;
    links_.size = c.direction < 2 ? Vec2{960.0f, 270.0f} : Vec2{480.0f, 960.0f};
    Vec2 move = c.move;
    EXPECT_EQ(gate_.Block(box, c.position, &move), c.blocked) << c.what;
    EXPECT_FLOAT_EQ(move.x, c.result.x) << c.what;
    EXPECT_FLOAT_EQ(move.y, c.result.y) << c.what;
  }
}

// A sound belongs to a change of state, not to a call, so the second SetClosed(false) adds none.
// The openness then grows by 0.05 with each Update and stands at about 0.95 after 19.
TEST_F(GateTest, OnlyAChangeOfStateSoundsAndTheDoorFollowsInTwentyFrames) {
  EXPECT_TRUE(gate_.Closed()) << "closed at stage start";
  gate_.SetClosed(true);
  EXPECT_TRUE(links_.sounds.empty()) << "closing a closed gate";
  gate_.SetClosed(false);
  gate_.SetClosed(false);
  EXPECT_EQ(links_.sounds, std::vector<std::string>{CPrincessGate::kOpenSound});
  for (int frame = 0; frame < 19; ++frame) gate_.Update();
  EXPECT_LT(gate_.Openness(), 0.99f);
  gate_.Update();
  // Twenty float additions of 0.05 need not give exactly 1, hence the tolerance; the next frame
  // runs into the limit and has to be exact.
  EXPECT_NEAR(gate_.Openness(), 1.0f, 1e-5f);
  gate_.Update();
  EXPECT_FLOAT_EQ(gate_.Openness(), 1.0f) << "never beyond open";
  gate_.SetClosed(true);
  EXPECT_EQ(links_.sounds.back(), CPrincessGate::kCloseSound);
  for (int frame = 0; frame < 30; ++frame) gate_.Update();
  EXPECT_FLOAT_EQ(gate_.Openness(), 0.0f);
}

TEST_F(GateTest, TheSpeedsComeFromTheBalanceRow) {
  Balance({{"Gate", {0.25f, 0.5f}}});
  // The fixture's constructor ran Init before this row was set, so the gate takes up the new
  // speeds here.
  gate_.Init();
  gate_.SetClosed(false);
  gate_.Update();
  EXPECT_FLOAT_EQ(gate_.Openness(), 0.25f);
  gate_.SetClosed(true);
  gate_.Update();
  // 0.25 - 0.5 would fall below 0, so the openness is held at 0.
  EXPECT_FLOAT_EQ(gate_.Openness(), 0.0f);
}

TEST_F(GateTest, TheGateObjectSitsAtTheStartEndAndGrowsToTheView) {
  struct Case {
    int direction;
    Vec2 at;
    RectF box;
  };
  // The map stays 960 x 270 for every direction, which puts the middle of its top and bottom edges
  // at x = 480. The box reaches 128 into the map, 500 out beyond the edge and 48 to either side;
  // an unknown direction leaves it empty at the origin.
  const Case cases[] = {
      {0, {0, 135}, {-500, -48, 128, 48}},
      {1, {960, 135}, {-128, -48, 500, 48}},
      {2, {480, 0}, {-48, -500, 48, 128}},
      {3, {480, 270}, {-48, -128, 48, 500}},
      {9, {0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    links_.direction = c.direction;
    // A fresh object for each case, so that a box left by the case before cannot pass for this
    // one's.
    links_.object = PrincessTreasure{};
    gate_.Init();
    ASSERT_EQ(gate_.GateObject(), &links_.object);
    EXPECT_EQ(links_.spawnedUnit, CPrincessGate::kGateUnitId);
    const PrincessTreasure& o = links_.object;
    EXPECT_FLOAT_EQ(o.sprite.x, c.at.x) << c.direction;
    EXPECT_FLOAT_EQ(o.sprite.y, c.at.y) << c.direction;
    EXPECT_FLOAT_EQ(o.box.left, c.box.left) << c.direction;
    EXPECT_FLOAT_EQ(o.box.bottom, c.box.bottom) << c.direction;
    EXPECT_EQ(o.sprite.drawCallback, &CPrincessGate::DrawGateObject);
  }
  links_.direction = 0;
  // The loop ended on an unknown direction; this puts the object back at (0, 135) with the box
  // {-500, -48, 128, 48}.
  gate_.Init();
  links_.view = {-600.0f, 0.0f, -120.0f, 270.0f};  // the view on the way back over the gate
  // Box sides are relative to the object, view sides to the map: the top becomes 0 - 135 and the
  // bottom 270 - 135. The view's right side at -120 lies short of 128, so that side is not pulled
  // in.
  gate_.GrowToView();
  const UnitBox& box = links_.object.box;
  EXPECT_FLOAT_EQ(box.left, -600.0f) << "out to the view's edge";
  EXPECT_FLOAT_EQ(box.top, -135.0f);
  EXPECT_FLOAT_EQ(box.right, 128.0f) << "a side already beyond the view stays";
  EXPECT_FLOAT_EQ(box.bottom, 135.0f);
}

TEST_F(GateTest, TouchingTheGateObjectStartsTheFinishThroughTheRunningGate) {
  ASSERT_EQ(root_->registry.gate, &gate_);
  EXPECT_FALSE(CPrincessGate::TouchGateObject(nullptr, &links_.object)) << "the gate stays in place";
  EXPECT_EQ(links_.finishes, 1);
  {
    // A gate registers itself when built, displacing the one before, and clears the entry when
    // destroyed. gate_ is not put back although it still lives, so the next touch finds no gate.
    CPrincessGate later;
    EXPECT_EQ(root_->registry.gate, &later);
  }
  EXPECT_EQ(root_->registry.gate, nullptr);
  EXPECT_FALSE(CPrincessGate::TouchGateObject(nullptr, &links_.object));
  EXPECT_EQ(links_.finishes, 1) << "no gate, no finish";
}

TEST_F(GateTest, TheSpawnerRestsDuringScriptsAndWhileSuspended) {
  gate_.Update();
  EXPECT_TRUE(links_.ambient.empty()) << "off at stage start";
  gate_.SetSpawner(true, 3);
  links_.controllable = false;  // a demo or an event script holds the princess
  for (int i = 0; i < 10; ++i) gate_.Update();
  EXPECT_TRUE(links_.ambient.empty());
  links_.controllable = true;
  // An interval of 3 is the number of resting frames between two spawns: frames 1, 5 and 9 spawn.
  for (int i = 0; i < 9; ++i) gate_.Update();
  EXPECT_EQ(links_.ambient.size(), 3u) << "one at once, then every fourth frame";
  EXPECT_EQ(links_.ambientUnit, CPrincessGate::kAmbientUnitId);
  for (const Vec2& at : links_.ambient) {
    EXPECT_GE(at.x, 480.0f - 0.7f * 480.0f) << "ahead of a rightward trip";
    EXPECT_LE(at.x, 480.0f);
    EXPECT_GE(at.y, 0.0f);
    EXPECT_LE(at.y, 270.0f);
  }
  gate_.SetSpawner(false, 0);
  EXPECT_TRUE(gate_.SpawnerSuspended());
  for (int i = 0; i < 10; ++i) gate_.Update();
  EXPECT_EQ(links_.ambient.size(), 3u);
  gate_.SetSpawner(true, 0);
  EXPECT_FALSE(gate_.SpawnerSuspended());
  EXPECT_EQ(gate_.SpawnerInterval(), 3) << "an interval of 0 keeps the last one";
  links_.hasPrincess = false;
  links_.controllable = false;
  // One spawn every four frames means that four frames in a row hold exactly one, wherever the
  // pause left the count.
  for (int i = 0; i < 4; ++i) gate_.Update();
  EXPECT_EQ(links_.ambient.size(), 4u) << "without a princess nothing holds it";
}

TEST_F(GateTest, TheDoorPictureAndLayerFollowTheOpenness) {
  CDrawMgr& manager = *global_->drawMgr;
  DrawPacket packet{};
  DrawPacket::Setup(&packet, DrawPacket::kWorldSprite, 4, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFFFFu,
                    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  struct Case {
    int direction;
    int openFrames;  // 0.05 a frame
    int doorLayer;
    TexRect source;
    Vec2 offset;
  };
  // Five updates add 0.25 to the openness, 12 add 0.6 and 16 add 0.8. In the first two rows the
  // visible piece of the door narrows from 32 to 8.
  const Case cases[] = {
      {0, 0, 2, {176, 112, 32, 64}, {-16, -40}},
      {1, 5, 2, {220, 112, 8, 64}, {-20, -40}},
      {2, 12, 2, {64, 112, 80, 32}, {-40, 16}},
      {3, 16, 1, {64, 64, 48, 48}, {-24, -64}},
  };
  for (const Case& c : cases) {
    links_.direction = c.direction;
    gate_.Init();
    links_.object.sprite.textureId = 33;
    gate_.SetClosed(false);
    for (int i = 0; i < c.openFrames; ++i) gate_.Update();
    // Empties the manager, so that the count of two below covers this case's frame and door alone.
    manager.Flush();
    ASSERT_TRUE(CPrincessGate::DrawGateObject(&manager, &links_.object.sprite, &packet, nullptr));
    ASSERT_EQ(manager.PacketCount(), 2) << c.direction;
    const DrawPacket& frame = manager.OrderedPacket(0);
    EXPECT_EQ(frame.layer, 1);
    EXPECT_EQ(frame.textureId, 33);
    EXPECT_FLOAT_EQ(frame.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(frame.depth, -1.0f);
    const DrawPacket& door = manager.OrderedPacket(1);
    EXPECT_EQ(door.layer, c.doorLayer) << c.direction;
    EXPECT_FLOAT_EQ(door.srcU, c.source.x) << c.direction;
    EXPECT_FLOAT_EQ(door.srcV, c.source.y) << c.direction;
    EXPECT_FLOAT_EQ(door.width, c.source.width) << c.direction;
    EXPECT_FLOAT_EQ(door.offsetX, c.offset.x) << c.direction;
    EXPECT_FLOAT_EQ(door.offsetY, c.offset.y) << c.direction;
    // The same template packet serves every case, so a layer left changed by one draw would carry
    // over into the next.
    EXPECT_EQ(packet.layer, 4) << "the template's layer comes back";
  }
}

}  // namespace
