// The set pieces: shooting-star paths and landings, the shock ring's late flash, the flash bursts' spawns, star flecks, the comet's one shake and every burst type running to its end.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/draw/CDrawTex.h"
#include "tests/world/effect/EffectTestSupport.h"

namespace {

using effecttest::EffectFixture;
// Steps chosen slots by hand with EffectUpdate and reads the outcome from the slot itself and from
// the effects it spawned. Those spawned effects are not stepped, so they keep their slots and can
// still be counted by type when the parent ends. The last test steps and draws the entire pool
// instead, in each mix of layout and look. A test that repeats its run clears the pool first, so
// that the counts start from nothing.
class BurstEffectsTest : public EffectFixture {};

TEST_F(BurstEffectsTest, AShootingStarFallsAndBurstsJustBelowItsLandingPoint) {
  for (bool small : {true, false}) {
    EffectSetSmallLayout(small);
    EffectClearAll();
    const float landing = 400.0f;
    // A p1 of 1 gives the star a path to follow; the value 3 used further down does not.
    const int star = Spawn(19, 300.0f, landing, 1.0f, 1.0f);
    EffectUpdate(star);
    EXPECT_FLOAT_EQ(Slot(star).y, landing - EffectPx(312.0f)) << "320 px above, then one step of 8";
    int updates = 1;
    while (Slot(star).active != 0 && updates < 100) {
      const float before = Slot(star).y;
      EffectUpdate(star);
      ++updates;
      if (Slot(star).active != 0) {
        EXPECT_NEAR(Slot(star).y - before, EffectPx(8.0f), 0.001f);
      }
    }
    if (small) {
      // After update n the star is 320 - 8n units above the point: 312 after the first, 0 after
      // the fortieth. Standing on the point does not end it, so one more step is needed.
      EXPECT_EQ(updates, 41) << "40 steps reach the point, the 41st passes it";
    } else {
      // Steps of 8 / 0.375 pixels may land a rounding error past the point.
      EXPECT_GE(updates, 40);
      EXPECT_LE(updates, 41);
    }
    EXPECT_EQ(ActiveOfType(106).size(), 10u);
    EXPECT_EQ(ActiveOfType(1).size(), 1u);
  }
}

TEST_F(BurstEffectsTest, TheFlameWallStepsBackHalfItsWidthInEitherLayout) {
  // 13 cells wide in the small layout, 26 in the large; it moves back by
  // 32 x cells (small-layout units) and 80 up, and spawns its flames at its middle.
  struct Case {
    bool small;
    float cells;
  };
  for (const Case c : {Case{true, 13.0f}, Case{false, 26.0f}}) {
    EffectSetSmallLayout(c.small);
    EffectClearAll();
    const int wall = Spawn(27, 1000.0f, 500.0f);
    EffectUpdate(wall);
    // Small: 32 x 13 = 416, so x goes from 1000 to 584. Large: 32 x 26 = 832 units, about 2218.67
    // pixels at 0.375 units a pixel, so x becomes about -1218.67.
    EXPECT_FLOAT_EQ(Slot(wall).x, 1000.0f - EffectPx(32.0f * c.cells)) << c.cells;
    EXPECT_FLOAT_EQ(Slot(wall).y, 500.0f - EffectPx(80.0f));
    EXPECT_FLOAT_EQ(Slot(wall).scaleX, c.cells);
    const std::vector<int> flames = ActiveOfType(30);
    ASSERT_EQ(flames.size(), 1u);
    EXPECT_NEAR(Slot(flames[0]).x, 1000.0f, 0.01f) << "the flames rise where the wall was set";
  }
}

TEST_F(BurstEffectsTest, ASwirlMoteIsDrawnAtDepthZeroFromItsFirstFrame) {
  // EffectEntry is called directly because Spawn passes a z of 0, which would hide whether the
  // script or the caller set the depth.
  const int mote = EffectEntry(1, 3, 300.0f, 200.0f, 50.0f, 136, 0, 0.0f, 0.0f);
  EffectUpdate(mote);
  ASSERT_EQ(Slot(mote).active, 1);
  EXPECT_EQ(Slot(mote).z, 0.0f);
  EXPECT_EQ(Slot(mote).Packet().depth, 0.0f);
  // The wide mote keeps the depth it was made at.
  const int wide = EffectEntry(1, 3, 300.0f, 200.0f, 50.0f, 139, 0, 0.0f, 1.0f);
  EffectUpdate(wide);
  EXPECT_EQ(Slot(wide).Packet().depth, 50.0f);
}

TEST_F(BurstEffectsTest, AShootingStarWithAnUnknownPathStaysPut) {
  const int star = Spawn(19, 300.0f, 200.0f, 3.0f, 0.0f);
  // Far more updates than the 41 a falling star needs, so a slow or late start would show as well.
  for (int i = 0; i < 200; ++i) EffectUpdate(star);
  EXPECT_EQ(Slot(star).active, 1);
  EXPECT_EQ(Slot(star).x, 300.0f);
  EXPECT_EQ(Slot(star).y, 200.0f);
}

TEST_F(BurstEffectsTest, TheShockRingFlashesOnlyOnceFaded) {
  const int ring = Spawn(23);
  EffectUpdate(ring);
  EXPECT_EQ(ActiveOfType(112).size(), 4u);
  EXPECT_TRUE(ActiveOfType(109).empty());
  while (Slot(ring).active != 0) {
    // Checked before each step, so the type 109 flash can only come from the update that ends the
    // ring.
    ASSERT_TRUE(ActiveOfType(109).empty());
    EffectUpdate(ring);
  }
  EXPECT_EQ(ActiveOfType(109).size(), 1u);
  EXPECT_EQ(ActiveOfType(112).size(), 5u);
}

TEST_F(BurstEffectsTest, FlashBurstsSpawnTheirRingsAtSetUp) {
  struct Case {
    int type;
    size_t glows, rings118, rings119;
  };
  for (const Case& c : {Case{111, 2, 0, 0}, Case{117, 4, 1, 3}}) {
    EffectClearAll();
    // One update is enough: the spawns belong to the script's first step, not to the entry call.
    EffectUpdate(Spawn(c.type));
    EXPECT_EQ(ActiveOfType(112).size(), c.glows) << c.type;
    EXPECT_EQ(ActiveOfType(118).size(), c.rings118) << c.type;
    EXPECT_EQ(ActiveOfType(119).size(), c.rings119) << c.type;
  }
}

TEST_F(BurstEffectsTest, AStarSpawnsFlecksEveryFifthFrameAndEndsAtItsSixteenthUpdate) {
  const int star = Spawn(128);
  std::vector<int> fleckFrames;
  size_t flecks = 0;
  int updates = 0;
  while (Slot(star).active != 0 && updates < 100) {
    EffectUpdate(star);
    // The number is stored before it is raised, so frames count from 0 and frame 15 is the
    // sixteenth update, which spawns flecks and also ends the star.
    if (ActiveOfType(129).size() != flecks) fleckFrames.push_back(updates), flecks = ActiveOfType(129).size();
    ++updates;
  }
  EXPECT_EQ(fleckFrames, (std::vector<int>{0, 5, 10, 15}));
  EXPECT_EQ(updates, 16);
}

TEST_F(BurstEffectsTest, TheCometShakesTheScreenOnce) {
  const int comet = Spawn(140, 300.0f, 100.0f, 0.5f);
  EffectUpdate(comet);
  EXPECT_EQ(global_->shake.active, 1);
  // Clearing the shake by hand lets a second start show in the flag once the comet has ended.
  global_->StopShake();
  while (Slot(comet).active != 0) EffectUpdate(comet);
  EXPECT_EQ(global_->shake.active, 0);
  EXPECT_FALSE(ActiveOfType(141).empty());
}

TEST_F(BurstEffectsTest, EveryBurstTypeRunsToItsEnd) {
  for (bool small : {false, true}) {
    for (bool classic : {false, true}) {
      EffectSetSmallLayout(small);
      SetLookFlag(classic);
      EffectClearAll();
      for (int type : {9, 19, 23, 27, 28, 111, 117, 127, 128, 129, 131, 135, 136, 139, 140, 141}) {
        ASSERT_GE(Spawn(type, 300.0f, 300.0f, 1.0f, 1.0f), 0) << type;
      }
      for (int frame = 0; frame < 900; ++frame) {
        EffectUpdateAll();
        EffectDrawAll();
        global_->drawMgr->Flush();
      }
      // The count covers spawned effects too, so a child that outlives its parent fails here as
      // well.
      EXPECT_EQ(ActiveCount(), 0) << small << classic;
    }
  }
}

}  // namespace
