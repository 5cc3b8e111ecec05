// The screen effects: pop-up number chains, level-up digits, countdown timing at both frame rates, the ray burst's fixed point, the sweep and one-frame shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/config/CWin32Config.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/world/effect/EffectTestSupport.h"

namespace {

using effecttest::EffectFixture;

// Tests effects whose timing or place depends on global settings: frame rate, layout and look.
// Each setting is made before the spawn, then the slot is stepped and its updates, children or
// packets are counted. The meaning of a slot field depends on the type: phase links a number to
// its digits but is the stage of a countdown, and p1 may be a value, a digit or a number of rays.
// Apart from the runs of the whole pool, children are not stepped, so their positions are those of
// the spawn.
class ScreenEffectsTest : public EffectFixture {
 protected:
  // Creates the configuration if there is none yet. Only 50 selects mode 1; another rate selects
  // mode 0.
  void SetFrameRate(int fps) {
    if (GetConfig() == nullptr) CreateConfig();
    GetConfig()->frameRateMode = fps == 50 ? 1 : 0;
  }
  // The digits of the number's chain in order.
  static std::vector<int> ChainDigits(int number) {
    // Follows phase from slot to slot, starting with the number's own, until a negative value ends
    // the chain. The limit of 16 stops the walk if the links ever form a loop.
    std::vector<int> digits;
    for (int next = Slot(number).phase; next >= 0 && digits.size() < 16; next = Slot(next).phase) {
      digits.push_back(static_cast<int>(Slot(next).p1));
    }
    return digits;
  }
};

TEST_F(ScreenEffectsTest, ANumberShowsItsDigitsInAChain) {
  struct Case {
    float n;
    std::vector<int> digits;
    float scale;
  };
  // The scale is 3 + n / 100, held to 5: 7 gives 3.07, 40 gives 3.4, 200 just reaches 5 and 1205
  // is cut to it.
  const Case cases[] = {{1205.0f, {1, 2, 0, 5}, 5.0f}, {7.0f, {7}, 3.07f}, {40.0f, {4, 0}, 3.4f}, {200.0f, {2, 0, 0}, 5.0f}};
  for (const Case& c : cases) {
    EffectClearAll();
    const int number = Spawn(107, 100.0f, 100.0f, c.n, 1.0f);
    EffectUpdate(number);
    EXPECT_EQ(ChainDigits(number), c.digits) << c.n;
    EXPECT_FLOAT_EQ(Slot(number).scaleX, c.scale) << c.n;
    // Digits and trail copies share type 108, so 1205 with its four digits must give eight.
    EXPECT_EQ(ActiveOfType(108).size(), c.digits.size() * 2) << c.n << ": each digit left a trail copy";
  }
}

TEST_F(ScreenEffectsTest, ANumberOfZeroEndsAtOnce) {
  const int number = Spawn(107, 100.0f, 100.0f, 0.0f, 1.0f);
  EffectUpdate(number);
  EXPECT_EQ(Slot(number).active, 0);
  EXPECT_TRUE(ActiveOfType(108).empty());
}

TEST_F(ScreenEffectsTest, AFadedNumberEndsWithItsWholeChain) {
  for (bool classic : {false, true}) {
    SetLookFlag(classic);
    EffectClearAll();
    Spawn(107, 300.0f, 300.0f, 56.0f, -1.0f);
    // All slots are stepped here, because the digits and trail copies have to end as well as the
    // number itself.
    for (int frame = 0; frame < 200; ++frame) EffectUpdateAll();
    EXPECT_EQ(ActiveCount(), 0) << classic;
  }
}

TEST_F(ScreenEffectsTest, TheLevelBannerPlacesItsDigitsByLook) {
  struct Case {
    bool small, classic;
    float level;
    std::vector<float> columns;
  };
  // In the large layout the digits are 64 apart around 640: one stands at 640, two at 608 and 672.
  // The small cases start at 216 and go up by 48, so a third digit is added at 312 without moving
  // the first two. The spawn x of 900 plays no part.
  const Case cases[] = {
      {false, false, 7.0f, {640.0f}},
      {false, false, 12.0f, {608.0f, 672.0f}},
      {true, false, 12.0f, {216.0f, 264.0f}},
      {true, true, 100.0f, {216.0f, 264.0f, 312.0f}},
  };
  for (const Case& c : cases) {
    EffectSetSmallLayout(c.small);
    SetLookFlag(c.classic);
    EffectClearAll();
    EffectUpdate(Spawn(102, 900.0f, 100.0f, 0.0f, c.level));
    std::vector<float> columns;
    for (int digit : ActiveOfType(103)) columns.push_back(Slot(digit).x);
    // Slot order need not be left to right, so the columns are sorted before comparing.
    std::sort(columns.begin(), columns.end());
    ASSERT_EQ(columns.size(), c.columns.size()) << c.level;
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_NEAR(columns[i], c.columns[i], 0.01f) << c.level << " " << i;
  }
}

TEST_F(ScreenEffectsTest, TheCountdownKeepsTimeAtBothFrameRates) {
  for (int fps : {60, 50}) {
    SetFrameRate(fps);
    EffectClearAll();
    const int index = EffectEntry(0, 3, 0.0f, 0.0f, 0.0f, 41, 0, 0.0f, 0.0f);
    int update = 0;
    std::vector<int> dropOuts;
    int lastPhase = 0;
    while (Slot(index).active != 0 && update < 1000) {
      EffectUpdate(index);
      ++update;
      const int phase = Slot(index).phase;
      // Only the update that enters phase 2, 5 or 8 is noted, not those that stay in it. Updates
      // count from 1, which gives 61, 121 and 181 at 60 frames a second and 51, 101 and 151 at 50.
      if (phase != lastPhase && (phase == 2 || phase == 5 || phase == 8)) dropOuts.push_back(update);
      lastPhase = phase;
    }
    EXPECT_EQ(dropOuts, (std::vector<int>{fps + 1, 2 * fps + 1, 3 * fps + 1})) << fps;
    EXPECT_EQ(Slot(index).active, 0) << "the final word spins away";
    EXPECT_LT(update, 4 * fps + 40);
  }
}

TEST_F(ScreenEffectsTest, TheRayBurstAlwaysStandsAtTheSameScreenPoint) {
  for (bool small : {true, false}) {
    EffectSetSmallLayout(small);
    EffectClearAll();
    // The spawn point (5, 900) is far from the expected one, so a burst that used it would fail.
    // p1 asks for six rays.
    EffectUpdate(EffectEntry(1, 3, 5.0f, 900.0f, 0.0f, 109, 0, 6.0f, 0.0f));
    const std::vector<int> rays = ActiveOfType(110);
    ASSERT_EQ(rays.size(), 6u);
    for (int ray : rays) {
      // In the large layout 270 and 135 units become 720 and 360 pixels.
      EXPECT_FLOAT_EQ(Slot(ray).x, EffectPx(270.0f));
      EXPECT_FLOAT_EQ(Slot(ray).y, EffectPx(135.0f));
      // The rays are screen effects although the burst was spawned as a world effect.
      EXPECT_EQ(Slot(ray).world, 0);
    }
  }
}

TEST_F(ScreenEffectsTest, AShadowIsDrawnExactlyOnce) {
  for (int type : {123, 124}) {
    const int index = Spawn(type, 100.0f, 100.0f, 1.0f, 2.0f);
    EffectUpdate(index);
    EXPECT_EQ(DrawnPackets(), 1) << type;
    // The second update ends the shadow, so the draw has to come between the two. The packet count
    // covers the whole pool, so the next type also relies on this one being gone.
    EffectUpdate(index);
    EXPECT_EQ(DrawnPackets(), 0) << type;
  }
}

TEST_F(ScreenEffectsTest, TheSweepCrossesTheScreenInTheSameTimeAtBothRates) {
  struct Case {
    int fps;
    bool small;
    int updates;
  };
  // From -72 by 1920 / fps a frame until 480; from -192 by 5120 / fps until 1280.
  for (const Case& c : {Case{60, true, 18}, Case{50, true, 15}, Case{60, false, 18}, Case{50, false, 15}}) {
    SetFrameRate(c.fps);
    EffectSetSmallLayout(c.small);
    EffectClearAll();
    const int index = Spawn(122);
    int updates = 0;
    while (Slot(index).active != 0 && updates < 100) EffectUpdate(index), ++updates;
    // Small at 60: 552 pixels in steps of 32 are 17.25 steps, so the 18th crosses the edge. At 50
    // the step is 38.4, 14.375 steps, so the 15th does. The large distance and step grow by the
    // same 8 / 3, which keeps the counts.
    EXPECT_EQ(updates, c.updates) << c.fps << (c.small ? " small" : " large");
  }
}

TEST_F(ScreenEffectsTest, EveryScreenTypeRunsToItsEnd) {
  SetFrameRate(60);
  for (bool small : {false, true}) {
    for (bool classic : {false, true}) {
      EffectSetSmallLayout(small);
      SetLookFlag(classic);
      EffectClearAll();
      for (int type : {41, 45, 102, 104, 130, 107, 109, 122, 123, 124, 125, 133, 126}) {
        // The shared parameters serve several types: p1 makes the number 1, and p2 is level 12 for
        // the banner.
        ASSERT_GE(EffectEntry(1, 3, 600.0f, 200.0f, 0.0f, type, 0, 1.0f, 12.0f), 0) << type;
      }
      for (int frame = 0; frame < 900; ++frame) {
        EffectUpdateAll();
        EffectDrawAll();
        global_->drawMgr->Flush();
      }
      // A ray burst whose p2 names no rule waits, unseen, for a clear.
      EXPECT_EQ(ActiveOfType(109).size(), 1u) << small << classic;
      // The waiting burst is the only slot left, so all spawned effects have ended too.
      EXPECT_EQ(ActiveCount(), 1) << small << classic;
    }
  }
}

}  // namespace
