// The quest timer: frame steps at 60 and 50 frames per second, 10 ms rounding, the total cap.
#include "runtime/progress/CGameTimer.h"

#include <gtest/gtest.h>

#include "runtime/GameContext.h"

namespace {

// Drives a countdown by whole frames and checks the remaining time, the running total and the
// value shown before the last change. The constructor turns a frame rate into milliseconds per
// frame, and Advance(frames, hold) applies that step to the counters that are switched on. Shown
// values are rounded and limited, so tests compare those and not the raw sums.
TEST(CGameTimer, StartsFullAndRunning) {
  CGameTimer timer(60);
  EXPECT_EQ(timer.GetRemain(), 30000);
  EXPECT_EQ(timer.limit, 30000);
  EXPECT_TRUE(timer.running);
  EXPECT_TRUE(timer.countingTotal);
  EXPECT_FLOAT_EQ(timer.step, 1000.0f / 60.0f);
  EXPECT_FLOAT_EQ(CGameTimer(50).step, 20.0f);
}

TEST(CGameTimer, TakesTheStepFromTheRunningFrameRate) {
  CurrentGameContext().frameRate = 50;
  EXPECT_FLOAT_EQ(CGameTimer().step, 20.0f);
  // The context is shared by the whole process, so the rate goes back to 60 for later tests.
  CurrentGameContext().frameRate = 60;
  EXPECT_FLOAT_EQ(CGameTimer().step, 1000.0f / 60.0f);
}

TEST(CGameTimer, RunsOutAfterThirtySecondsOfFrames) {
  struct Case {
    int fps;
    int frames;
  };
  for (Case c : {Case{60, 1800}, Case{50, 1500}}) {
    CGameTimer timer(c.fps);
    // Stops one frame short: 1499 frames of 20 ms leave 20 ms, so the last call is the one that
    // reaches 0.
    for (int i = 0; i < c.frames - 1; ++i) timer.Advance(1, false);
    EXPECT_GT(timer.GetRemain(), 0) << c.fps;
    EXPECT_EQ(timer.Advance(1, false), 0) << c.fps;
    EXPECT_NEAR(timer.elapsed, 30000.0f, 1.0f) << c.fps;
    EXPECT_NEAR(timer.shownTotal, 30000.0f, 1.0f) << c.fps;
  }
}

TEST(CGameTimer, RoundsToTenMilliseconds) {
  struct Case {
    int remain;
    int shown;
  };
  // Halves round up: 29995 becomes 30000 and 29994 becomes 29990. Negative time is raised to 0.
  const Case cases[] = {{29995, 30000}, {29994, 29990}, {-7, 0}, {1234, 1230}};
  for (Case c : cases) {
    CGameTimer timer(60);
    EXPECT_EQ(timer.SetRemain(c.remain), c.shown) << c.remain;
    EXPECT_EQ(timer.GetRemain(), c.shown) << c.remain;
  }
}

TEST(CGameTimer, AddTimeGivesTimeBackAndKeepsThePreviousValue) {
  CGameTimer timer(50);
  timer.Advance(100, false);  // 2000 ms used
  EXPECT_EQ(timer.GetRemain(), 28000);
  EXPECT_EQ(timer.AddTime(500), 28500);
  EXPECT_EQ(timer.previousShownRemaining, 28000.0f);
}

TEST(CGameTimer, HoldingOrStoppingLeavesTheRightParts) {
  CGameTimer timer(50);
  // Holding freezes only the total; ten frames of 20 ms still take 200 ms off the remaining time.
  // Clearing countingTotal has the same effect, and clearing running stops both.
  timer.Advance(10, true);
  EXPECT_EQ(timer.total, 0.0f);
  EXPECT_EQ(timer.GetRemain(), 29800);
  timer.countingTotal = 0;
  timer.Advance(10, false);
  EXPECT_EQ(timer.total, 0.0f);
  timer.running = 0;
  timer.Advance(10, false);
  EXPECT_EQ(timer.GetRemain(), 29600);
  EXPECT_EQ(timer.previousShownRemaining, 29600.0f);
  timer.running = 1;
  timer.shownRemaining = 123.0f;
  timer.Advance(0, false);  // no frames: only the previous value moves
  EXPECT_EQ(timer.previousShownRemaining, 123.0f);
  EXPECT_EQ(timer.shownRemaining, 123.0f);
}

TEST(CGameTimer, TotalIsCapped) {
  CGameTimer timer(50);
  // Five frames add 100 ms where only about 30 fit, so the total stops at the cap.
  timer.total = 6e7f - 30.0f;
  timer.Advance(5, false);
  EXPECT_EQ(timer.total, 6e7f);
  EXPECT_EQ(timer.shownTotal, 6e7f);
  timer.SetTotal(7e7f);
  EXPECT_EQ(timer.shownTotal, 6e7f);
}

}  // namespace
