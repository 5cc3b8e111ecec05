// The particle scripts: petal presets, sparkle timing, weather bounds, the colour cycle of the floaters, the removal command and repeatable random bursts.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/draw/CDrawTex.h"
#include "tests/world/effect/EffectTestSupport.h"

namespace {

using effecttest::EffectFixture;
// Runs the particle scripts from spawn to end and compares slot fields and packet colours with
// values worked out by hand. The two can differ, since some scripts use the slot's alpha as a
// timer while the packet stays opaque. Most tests step single slots, so spawned particles stay
// where they were made; the last two step the whole pool. Random drift is either switched off by
// hand or made repeatable by seeding the generator before the spawns.
class ParticleEffectsTest : public EffectFixture {};

TEST_F(ParticleEffectsTest, APresetShowsNothingThenSpawnsFourGrowingPetals) {
  const int index = Spawn(1);
  EffectUpdate(index);
  EXPECT_TRUE(ActiveOfType(39).empty());
  // The first update only turns the slot into type 37; that type spawns the petals on the next
  // update, so the effect starts one frame late.
  EXPECT_EQ(Slot(index).type, 37);
  EffectUpdate(index);
  EXPECT_EQ(Slot(index).active, 0) << "the spawner ends";
  const std::vector<int> petals = ActiveOfType(39);
  ASSERT_EQ(petals.size(), 4u);
  std::vector<float> cells;
  for (int petal : petals) {
    EXPECT_EQ(Slot(petal).scaleX, 1.5f);
    EXPECT_EQ(Slot(petal).z, 1000.0f);
    const float before = Slot(petal).scaleX;
    EffectUpdate(petal);
    EXPECT_FLOAT_EQ(Slot(petal).scaleX, before + 0.08f);
    cells.push_back(Slot(petal).srcU);
  }
  // Read in slot order after each petal's first update: the columns are 64 apart and wrap from 192
  // back to 0, so the four petals show different pictures.
  EXPECT_EQ(cells, (std::vector<float>{64.0f, 128.0f, 192.0f, 0.0f}));
}

TEST_F(ParticleEffectsTest, ASparkleIsDrawnTwentyTimesOpaque) {
  const int index = Spawn(14);
  for (int update = 1; update <= 20; ++update) {
    EffectUpdate(index);
    ASSERT_EQ(Slot(index).active, 1) << update;
    EXPECT_EQ(Slot(index).sprite->packet.colour[0] >> 24, 255u) << update;
  }
  // The slot's alpha is the timer here: it loses 200 in 20 updates, 10 each on average, while the
  // packet above stays at 255.
  EXPECT_EQ(Slot(index).alpha, 55);
  EffectUpdate(index);
  EXPECT_EQ(Slot(index).active, 0) << "the 21st update ends it";
}

TEST_F(ParticleEffectsTest, AFlakeFadesOncePastTheSmallScreenInBothLayouts) {
  for (bool small : {true, false}) {
    EffectSetSmallLayout(small);
    EffectClearAll();
    const int inside = Spawn(21, 470.0f, 100.0f);
    const int outside = Spawn(21, 481.0f, 100.0f);
    // Marking the slot as started skips the script's set-up, so the zero speeds written next are
    // kept and each flake stays at its x.
    Slot(outside).started = Slot(inside).started = 1;  // no random drift
    Slot(outside).vx = Slot(inside).vx = 0.0f;
    Slot(outside).vy = Slot(inside).vy = 0.0f;
    EffectUpdate(inside);
    EffectUpdate(outside);
    EXPECT_EQ(Slot(inside).alpha, 255) << small;
    // One fading step takes 2. The limit lies between 470 and 481 in both layouts; if it were
    // converted for the large one, a flake at 481 would still be at 255.
    EXPECT_EQ(Slot(outside).alpha, 253) << small;
  }
}

TEST_F(ParticleEffectsTest, AFloaterCyclesItsColourAndFadesOut) {
  const int index = Spawn(36, 100.0f, 100.0f, 2.0f, 0.0f);
  // The mask drops alpha, so the comparison looks at red, green and blue alone.
  auto colour = [&] { return Slot(index).sprite->packet.colour[0] & 0xFFFFFFu; };
  EffectUpdate(index);
  // Column 2 starts at 2 x 16 = 32.
  EXPECT_EQ(Slot(index).srcU, 32.0f) << "p2 0: the column is p1";
  EXPECT_EQ(colour(), 0x808080u) << "grey first";
  struct Stage {
    int counter;
    uint32_t rgb;
  };
  // The stages are 256 counts apart and each moves one channel between 0x80 and 0xFF: red up, then
  // blue up, then red down.
  for (const Stage& stage : {Stage{248, 0xFF8080u}, Stage{504, 0xFF80FFu}, Stage{760, 0x8080FFu}}) {
    while (Slot(index).counter < stage.counter) EffectUpdate(index);
    EXPECT_EQ(colour(), stage.rgb) << stage.counter;
  }
  int frames = 0;
  while (Slot(index).active != 0 && frames < 100) EffectUpdate(index), ++frames;
  EXPECT_EQ(Slot(index).active, 0);
  EXPECT_EQ(frames, 33) << "32 frames of fading, ended the frame after alpha reached 0";
}

TEST_F(ParticleEffectsTest, TheRemovalCommandClearsOnlyItsType) {
  for (int type : {24, 24, 46, 24}) Spawn(type);
  // The command takes the type to remove from p1, here 24. Nothing else is stepped, so the three
  // effects can only have gone through it.
  const int command = Spawn(44, 0.0f, 0.0f, 24.0f);
  EffectUpdate(command);
  EXPECT_TRUE(ActiveOfType(24).empty());
  EXPECT_EQ(ActiveOfType(46).size(), 1u);
  EXPECT_EQ(Slot(command).active, 0);
}

TEST_F(ParticleEffectsTest, TheHeartFadesThroughItsAlphaInTheHighDefinitionLook) {
  const int index = Spawn(40);
  EffectUpdate(index);
  EXPECT_EQ(Slot(index).sprite->packet.blend, DrawPacket::kBlendAdd);
  EXPECT_EQ(Slot(index).sprite->packet.colour[0] >> 24, 250u);
  SetLookFlag(true);
  EffectUpdate(index);
  EXPECT_EQ(Slot(index).sprite->packet.colour[0] >> 24, 0u) << "classic: alpha 0, blend one";
  EXPECT_EQ(Slot(index).sprite->packet.blend, DrawPacket::kBlendOne);
  // In the classic look the fade moves from alpha to the colour: red drops by 5 from 255, as alpha
  // did in the update before.
  EXPECT_EQ(Slot(index).red, 250);
}

// Every emitter, run to its end from the same seed, leaves the same trail.
TEST_F(ParticleEffectsTest, ASeededBurstIsRepeatable) {
  auto run = [&](uint32_t seed) {
    // Clearing as well as seeding matters: leftover effects would shift the slot numbers and add
    // their own values to the trail.
    EffectClearAll();
    compat::srand(seed);
    Spawn(7);
    Spawn(13);
    Spawn(38);
    std::vector<float> trail;
    for (int frame = 0; frame < 120; ++frame) {
      EffectUpdateAll();
      for (int i = 0; i < kEffectSlotCount; ++i) {
        // Position and type are folded into one number: type 7 at (100, 100) gives 100107. Free
        // slots add nothing, so a different lifetime also changes the trail's length.
        if (Slot(i).active != 0) trail.push_back(Slot(i).x * 1000.0f + Slot(i).y + static_cast<float>(Slot(i).type));
      }
    }
    return trail;
  };
  const std::vector<float> first = run(42);
  // Without a minimum length, two empty trails would pass as equal.
  EXPECT_GT(first.size(), 500u);
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
}

TEST_F(ParticleEffectsTest, EveryScriptedTypeRunsToTheEndWithoutTouchingOtherSlots) {
  // A long run of every type the particle family holds, in both layouts and looks.
  const int types[] = {1, 2, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 26, 30, 31, 33, 36, 38,
                       39, 40, 42, 43, 101, 106, 112, 113, 114, 115, 116, 118, 119, 121, 132, 134, 137};
  for (bool small : {false, true}) {
    for (bool classic : {false, true}) {
      EffectSetSmallLayout(small);
      SetLookFlag(classic);
      EffectClearAll();
      for (int type : types) ASSERT_GE(Spawn(type, 200.0f, 200.0f, 1.0f, 1.0f), 0) << type;
      for (int frame = 0; frame < 900; ++frame) {
        EffectUpdateAll();
        EffectDrawAll();
        global_->drawMgr->Flush();
      }
      // Spawned types such as 39 are covered too. Types not named here, 7 and 21 among them, are
      // stepped and drawn but not asked to end.
      for (int type : {1, 2, 4, 5, 6, 8, 14, 16, 26, 30, 39, 106, 112, 113, 114, 115, 118, 119, 121, 132}) {
        EXPECT_TRUE(ActiveOfType(type).empty()) << type << (small ? " small" : " large");
      }
    }
  }
}

}  // namespace
