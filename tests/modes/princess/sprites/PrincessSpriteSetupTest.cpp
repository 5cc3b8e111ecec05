// Tests of the princess sprite setup from unit records, the animation kinds, the facing rules and the timed units' drawing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"
#include "world/unit/CUnitTblReader.h"

namespace {

using princesstest::FakeMapView;

// A unit with a 33-pixel cell (odd, so the whole halves and quarters show).
void FillTimedUnit(UnitRecord& unit, int32_t category) {
  // These values are picked so that each rule of the setup gives a distinct number: an odd cell, a
  // box with a height of its own, and a value with a fraction.
  unit.category = category;
  unit.texture = 5;
  unit.sheetU = 64;
  unit.sheetV = 96;
  unit.cellSize = 33;
  unit.shadow = 50;
  unit.animMode = kAnimOnce3;
  unit.frameCount = 4;
  // In order left, top, right, bottom, then the two height values. The test expects the last one,
  // 4, to be taken off both top and bottom.
  unit.box = {-8.0f, -6.0f, 8.0f, 6.0f, 0.0f, 4.0f};
  unit.param8 = 20.0f;  // anchor
  unit.param9 = 30.0f;
  // Both fields are integers that carry the bits of a float. Assigning 3.0f directly would store
  // the integer 3, which read back as a float is almost zero.
  unit.param13 = std::bit_cast<int32_t>(3.0f);   // scale
  unit.param12 = std::bit_cast<int32_t>(50.9f);  // value
}

// Two sprites go through the setup: one keeps its old state because reset is false, the other
// starts from a reset. Together they show which fields come from the record and which defaults
// stay when the record has nothing to give.
TEST(PrincessSpriteSetup, FromARecord) {
  UnitRecord unit;
  FillTimedUnit(unit, 7);
  PrincessSprite s;
  s.x = 11.0f;
  SetupPrincessSprite(&s, &unit, false);
  EXPECT_FLOAT_EQ(s.x, 11.0f) << "without reset the position stays";
  // The box is lifted by its height value: top -6 - 4 = -10 and bottom 6 - 4 = 2, while left stays
  // at -8.
  EXPECT_FLOAT_EQ(s.box.top, -10.0f);
  EXPECT_FLOAT_EQ(s.box.bottom, 2.0f);
  EXPECT_FLOAT_EQ(s.box.left, -8.0f);
  EXPECT_FLOAT_EQ(s.src.x, 64.0f);
  EXPECT_FLOAT_EQ(s.src.width, 33.0f);
  // Half of the 33-pixel cell is cut to 16 and a quarter to 8, so the offset is 20 - 16 = 4 across
  // and 30 + 8 - 33 = 5 down. Fractional halves would give 3.5 and 5.25.
  EXPECT_FLOAT_EQ(s.offset.x, 20.0f - 16.0f);
  EXPECT_FLOAT_EQ(s.offset.y, 30.0f + 8.0f - 33.0f);
  EXPECT_EQ(s.textureId, 5);
  EXPECT_FLOAT_EQ(s.scale, 3.0f);
  // The fraction is dropped, not rounded: 50.9 becomes 50.
  EXPECT_EQ(s.value, 50);
  // The record's shadow of 50 is scaled along with the sprite: 3 * 50 * 0.005 = 0.75.
  EXPECT_FLOAT_EQ(s.shadowScale, 3.0f * 50 * 0.005f);
  EXPECT_EQ(s.animKind, kAnimOnce3);
  EXPECT_EQ(s.animInterval, 4);
  EXPECT_EQ(s.drawCallback, &DrawPrincessUnitKind7) << "category 7 draws its countdown";

  FillTimedUnit(unit, 3);
  // Zero bits are also the float 0, which the setup takes as no scale given.
  unit.param13 = 0;
  PrincessSprite t;
  t.x = 11.0f;
  t.textureId = 9;
  // A null record with reset is allowed. It wipes the old position and texture and leaves the
  // defaults: no texture, scale 2 and a direction of (1, 0).
  SetupPrincessSprite(&t, nullptr, true);
  EXPECT_EQ(t.textureId, DrawPacket::kNoTexture);
  EXPECT_FLOAT_EQ(t.x, 0.0f);
  EXPECT_FLOAT_EQ(t.scale, 2.0f);
  EXPECT_FLOAT_EQ(t.direction.x, 1.0f);
  SetupPrincessSprite(&t, &unit, true);
  EXPECT_EQ(t.drawCallback, nullptr);
  EXPECT_FLOAT_EQ(t.scale, 2.0f) << "a row without a scale keeps the usual one";
  // A null sprite must simply be ignored. There is nothing to compare, so this line passes by
  // returning.
  SetupPrincessSprite(nullptr, &unit, true);
}

// A frame lasts interval steps. Looping kinds wrap around, so three frames at interval 1 stand on
// frame 1 after 4 steps. One-shot kinds stay on their last frame and set kEnded once that frame
// has had its full time: two frames at interval 2 end on step 4, not on step 3.
TEST(PrincessSpriteAnime, FrameKindsLoopOrStopOnTheirLastFrame) {
  struct Case {
    int32_t kind;
    int32_t interval;
    int steps;
    int frame;
    bool ended;
  };
  const Case cases[] = {
      {kAnimOnce1, 2, 2, 0, true},  {kAnimOnce1, 2, 1, 0, false}, {kAnimLoop2, 2, 4, 0, false},
      {kAnimOnce2, 2, 4, 1, true},  {kAnimOnce2, 2, 3, 1, false}, {kAnimLoop3, 1, 4, 1, false},
      {kAnimOnce3, 1, 10, 2, true}, {kAnimLoop4, 3, 9, 3, false}, {kAnimOnce4, 3, 12, 3, true},
      {kAnimLoop4, 0, 5, 1, false},
  };
  for (const Case& c : cases) {
    PrincessSprite s;
    s.src = {0.0f, 0.0f, 24.0f, 24.0f};
    s.animKind = c.kind;
    // An interval of 0 behaves like 1: five steps over four frames end on frame 1.
    s.animInterval = c.interval;
    for (int i = 0; i < c.steps; ++i) StepPrincessAnime(&s);
    EXPECT_EQ(s.animFrame, c.frame) << "kind " << c.kind << " after " << c.steps;
    EXPECT_EQ((s.flags & PrincessSprite::kEnded) != 0, c.ended) << "kind " << c.kind << " after " << c.steps;
    // The cell is 24 pixels wide, so frame 3 reads the sheet 72 pixels further right.
    EXPECT_EQ(s.srcShiftU, 24 * c.frame) << "kind " << c.kind;
  }
  // Cells the data made too large for a 16-bit offset give none.
  for (float side : {1e6f, -1e9f, std::nanf("")}) {
    PrincessSprite s;
    s.src = {0.0f, 0.0f, side, side};
    s.animKind = kAnimLoop4;
    // With interval 0 a single step already reaches frame 1, so a shift of one whole cell falls
    // due. On frame 0 the two finite sides would give 0 anyway and prove nothing.
    s.animInterval = 0;
    StepPrincessAnime(&s);
    EXPECT_EQ(s.srcShiftU, 0) << side;
  }
  for (int32_t kind : {0, 1, 19, 40}) {
    PrincessSprite s;
    s.animKind = kind;
    // A leftover shift has to be cleared by kinds that have no frames to step, or the sprite would
    // keep reading the wrong cell.
    s.srcShiftU = 7;
    StepPrincessAnime(&s);
    EXPECT_EQ(s.srcShiftU, 0) << "kind " << kind;
  }
}

// With no facing set, a walker takes its direction from the map's scrolling, and the return trip
// swaps it for the opposite one: direction 2 gives up on the way out and down on the way back.
TEST(PrincessSpriteAnime, StandingSpritesFaceAgainstTheTrip) {
  struct Case {
    int direction;
    bool back;
    uint8_t facing;
  };
  const Case cases[] = {{0, false, PrincessSprite::kFaceLeft}, {0, true, PrincessSprite::kFaceRight},
                        {1, false, PrincessSprite::kFaceRight}, {2, false, PrincessSprite::kFaceUp},
                        {3, false, PrincessSprite::kFaceDown},  {2, true, PrincessSprite::kFaceDown}};
  for (const Case& c : cases) {
    FakeMapView map;
    map.scrollDirection = c.direction;
    map.returnTrip = c.back;
    // The braces make the enumerator an int, so that the list has a single element type for the
    // loop to deduce.
    for (int32_t kind : {2, 3, 4, int{kAnimSpinWalk4}}) {
      PrincessSprite s;
      s.src = {0.0f, 0.0f, 32.0f, 32.0f};
      s.animKind = kind;
      s.animInterval = 1;
      // Five steps at interval 1 are enough to toggle a walking sprite, so a frame still at 0
      // shows that standing stops the toggle.
      for (int i = 0; i < 5; ++i) StepPrincessAnime(&s);
      EXPECT_EQ(s.facingCode, c.facing) << "direction " << c.direction << " back " << c.back << " kind " << kind;
      EXPECT_EQ(s.animFrame, 0) << "no toggle while standing";
    }
  }
  // The loop's maps have gone out of scope here, which leaves the step without one.
  PrincessSprite s;
  s.animKind = 2;
  StepPrincessAnime(&s);
  EXPECT_EQ(s.facingCode, PrincessSprite::kFaceLeft) << "no map: as the first direction";
}

// Movement against the current facing turns the sprite around however small it is: from left, x =
// 0.1 is enough to face right. A turn to the side needs an almost straight move: from up, x =
// -0.95 turns left but x = 0.9 keeps up. Diagonal movement therefore does not make the facing
// flicker.
TEST(PrincessSpriteAnime, FourDirectionFacingTurns) {
  struct Case {
    uint8_t from;
    Vec2 v;
    uint8_t to;
  };
  using P = PrincessSprite;
  const Case cases[] = {
      {P::kFaceLeft, {0.1f, 0.0f}, P::kFaceRight},  {P::kFaceLeft, {0.0f, -1.0f}, P::kFaceUp},
      {P::kFaceLeft, {-0.3f, 0.95f}, P::kFaceDown}, {P::kFaceLeft, {-0.5f, 0.5f}, P::kFaceLeft},
      {P::kFaceRight, {-0.1f, 1.0f}, P::kFaceLeft}, {P::kFaceUp, {0.9f, 0.1f}, P::kFaceDown},
      {P::kFaceUp, {-0.95f, -0.1f}, P::kFaceLeft},  {P::kFaceUp, {0.9f, -0.1f}, P::kFaceUp},
      {P::kFaceDown, {1.0f, -0.1f}, P::kFaceUp},    {P::kFaceDown, {0.95f, 0.1f}, P::kFaceRight},
  };
  for (const Case& c : cases) {
    PrincessSprite s;
    s.facingCode = c.from;
    s.facing = c.v;
    UpdateFacing4(&s, 0);
    EXPECT_EQ(s.facingCode, c.to) << int{c.from} << " moving " << c.v.x << ", " << c.v.y;
  }
}

// With interval 3, one step shows the first walking cell, three steps toggle it once and six
// toggle it back. The eight-way codes run clockwise from up as 1, right 3, down 5 and left 7, with
// y growing downwards. A facing that is not a number must still end in a defined cell.
TEST(PrincessSpriteAnime, WalkingCellsByKind) {
  struct Case {
    const char* what;
    int32_t kind;
    Vec2 v;
    int steps;
    // Expected shifts on the sheet in pixels. With 32-pixel cells, 32 is one cell, while the side
    // step toggles by half a cell, 16.
    int16_t u, v2;
    uint8_t facing;
  };
  const Case cases[] = {
      {"walk right, toggled once", 2, {1.0f, 0.0f}, 3, 32, 32, PrincessSprite::kFaceRight},
      {"walk down, toggled back", 4, {0.0f, 1.0f}, 6, 0, 64, PrincessSprite::kFaceDown},
      {"side step left", kAnimSideStep, {-1.0f, 0.0f}, 3, 16, 0, PrincessSprite::kFaceLeft},
      {"side step right", kAnimSideStep, {1.0f, 0.0f}, 1, 64, 0, PrincessSprite::kFaceRight},
      {"eight ways: right is 3", kAnimWalk8, {1.0f, 0.0f}, 1, 128, 0, 3},
      {"eight ways: left is 7", kAnimWalk8, {-1.0f, 0.0f}, 1, 128, 64, 7},
      {"eight ways: up is 1", kAnimWalk8, {0.0f, -1.0f}, 3, 0, 128, 1},
      {"eight ways: down is 5", kAnimWalk8, {0.0f, 1.0f}, 1, 0, 64, 5},
      {"spun walk up", kAnimSpinWalk4, {0.0f, -1.0f}, 3, 0, 192, PrincessSprite::kFaceUp},
      {"eight ways: no number keeps no facing", kAnimWalk8, {std::nanf(""), 1.0f}, 1, 192, 0, 0},
  };
  for (const Case& c : cases) {
    PrincessSprite s;
    s.src = {0.0f, 0.0f, 32.0f, 32.0f};
    s.animKind = c.kind;
    s.animInterval = 3;
    s.facing = c.v;
    for (int i = 0; i < c.steps; ++i) StepPrincessAnime(&s);
    EXPECT_EQ(s.facingCode, c.facing) << c.what;
    EXPECT_EQ(s.srcShiftU, c.u) << c.what;
    EXPECT_EQ(s.srcShiftV, c.v2) << c.what;
  }
  // This sprite gets no cell or offset from the test, so the checks below see what the step itself
  // writes.
  PrincessSprite s;
  s.animKind = kAnimSpinWalk4;
  s.facing = {1.0f, 0.0f};
  StepPrincessAnime(&s);
  EXPECT_FLOAT_EQ(s.direction.x, -1.0f) << "a right-facing spun walker turns the sheet over";
  EXPECT_FLOAT_EQ(s.offset.y, -48.0f);
}

TEST(PrincessSpriteAnime, SpinFollowsTheFacing) {
  struct Case {
    int32_t kind;
    Vec2 facing;
    Vec2 spin;
  };
  const Case cases[] = {
      {15, {0.0f, 0.0f}, {-1.0f, 0.0f}}, {16, {0.0f, 0.0f}, {1.0f, 0.0f}},  {17, {0.0f, 0.0f}, {0.0f, -1.0f}},
      {18, {0.0f, 0.0f}, {0.0f, 1.0f}},  {16, {0.0f, 1.0f}, {0.0f, -1.0f}}, {15, {-1.0f, 0.0f}, {1.0f, 0.0f}},
      {18, {0.6f, 0.8f}, {0.8f, 0.6f}},
  };
  for (const Case& c : cases) {
    PrincessSprite s;
    s.animKind = c.kind;
    s.facing = c.facing;
    StepPrincessAnime(&s);
    EXPECT_NEAR(s.direction.x, c.spin.x, 1e-6f) << "kind " << c.kind;
    EXPECT_NEAR(s.direction.y, c.spin.y, 1e-6f) << "kind " << c.kind;
  }
}

class PrincessSpriteRootTest : public princesstest::PrincessRootFixture {};

TEST_F(PrincessSpriteRootTest, SetupByIdFromTheRootsTable) {
  PrincessSprite s;
  s.x = 4.0f;
  // The root has no unit table until UseUnits runs, and the lookup has to cope with that. The
  // sprite is reset before the result is known, which is why x falls back to 0.
  EXPECT_EQ(SetupPrincessSpriteById(&s, 263), nullptr) << "no table yet";
  EXPECT_FLOAT_EQ(s.x, 0.0f) << "reset all the same";
  UseUnits({{.id = 263, .name = "mark", .category = 2, .texture = 4, .cellSize = 16, .animMode = kAnimLoop2}});
  const UnitRecord* unit = SetupPrincessSpriteById(&s, 263);
  // An assertion inside UseUnits only leaves that helper, so this one is what ends the test when
  // the table did not load.
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(s.textureId, 4);
  EXPECT_EQ(s.animKind, kAnimLoop2);
  EXPECT_EQ(SetupPrincessSpriteById(&s, 999), nullptr);
  EXPECT_EQ(s.textureId, DrawPacket::kNoTexture) << "an id the table lacks leaves the reset sprite";
}

// A clock whose time and frame the test sets by hand. It registers itself when made and takes
// itself off when destroyed, so it must not outlive the test that uses it.
class FakeBattleClock : public PrincessBattleClock {
 public:
  FakeBattleClock() { SetPrincessBattleClock(this); }
  ~FakeBattleClock() override { ClearPrincessBattleClock(this); }
  uint32_t ShownRemainingMs() const override { return remaining; }
  uint32_t FrameCounter() const override { return frame; }
  uint32_t DisplayValue() const override { return 42; }
  uint32_t remaining = 30000;
  uint32_t frame = 0;
};

// Draws a category 7 sprite first without a battle clock and then with one, where the remaining
// time and the frame counter decide whether the countdown appears.
TEST_F(PrincessSpriteRootTest, TimedUnitsShowTheirCountdownWhileLittleTimeIsLeft) {
  UnitRecord unit;
  FillTimedUnit(unit, 7);
  PrincessSprite s;
  SetupPrincessSprite(&s, &unit, true);
  s.x = 100.0f;
  s.y = 150.0f;
  DrawPacket packet{};
  DrawPacket shadow{};
  DrawPacket::Setup(&packet, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u,
                    ~0u);
  // The shadow is drawn from a packet of its own, which starts as a copy of the sprite's.
  DrawPacket::Copy(&shadow, &packet);
  CDrawMgr& manager = *global_->drawMgr;
  EXPECT_TRUE(SpriteObject::Draw(&shadow, &manager, &s, &packet));
  // No clock is registered yet, so the countdown adds nothing to these two packets.
  EXPECT_EQ(manager.PacketCount(), 2) << "shadow and sprite";
  EXPECT_FLOAT_EQ(packet.scaleX, 3.0f);

  FakeMapView map;
  FakeBattleClock clock;
  struct Case {
    uint32_t remaining;
    uint32_t frame;
    bool shown;
  };
  // At 30 seconds nothing shows yet, at 27 it does. With one second left the frame counter matters
  // as well, and frames 3 and 16 fall into the hidden part of the blinking.
  const Case cases[] = {{30000, 4, false}, {27000, 4, true}, {27000, 8, true}, {1000, 3, false}, {1000, 16, false}};
  for (const Case& c : cases) {
    clock.remaining = c.remaining;
    clock.frame = c.frame;
    // Packets pile up in the manager over the cases, so only the growth since this point tells
    // what one call drew.
    const int before = manager.PacketCount();
    DrawPrincessUnitKind7(&manager, &s, &packet, nullptr);
    // A shown countdown takes more than one packet, so a single extra packet does not count as
    // shown.
    EXPECT_EQ(manager.PacketCount() - before > 1, c.shown) << c.remaining << " ms, frame " << c.frame;
  }
}

}  // namespace
