// The frame limiter's budget arithmetic and its sleeps on the virtual clock.
#include "platform/shell/FrameLimiter.h"

#include <gtest/gtest.h>

#include "compat/Clock.h"

namespace {

struct LimiterCase {
  int fps;
  uint32_t elapsed;
  uint32_t sleep;
};

TEST(FrameLimiterTest, SleepsWhatIsLeftOfTheBudget) {
  const LimiterCase cases[] = {
      {60, 10, 6},  {50, 10, 9},  // 1000 / 50 has no remainder: one ms less
      {60, 0, 16},  {50, 0, 19},  {60, 15, 1}, {50, 19, 0},
      {60, 16, 0},  {60, 40, 0},  {50, 20, 0}, {50, 25, 0},
      {0, 10, 6},   // no rate yet counts as 60
  };
  for (const LimiterCase& c : cases) {
    EXPECT_EQ(FrameSleepTime(c.fps, c.elapsed), c.sleep) << c.fps << " fps after " << c.elapsed << " ms";
  }
}

class FrameLimiterClockTest : public ::testing::Test {
 protected:
  FrameLimiterClockTest() { compat::UseClock(&clock_); }
  ~FrameLimiterClockTest() override { compat::UseClock(nullptr); }
  compat::VirtualClock clock_;
};

TEST_F(FrameLimiterClockTest, RestartsTheFrameAfterTheSleep) {
  clock_.Set(1000);
  uint32_t last = 990;  // a frame that took 10 ms
  EXPECT_EQ(LimitFrameRate(60, last), 6u);
  EXPECT_EQ(clock_.Now(), 1006u);
  EXPECT_EQ(last, 1006u);

  clock_.Advance(30);  // a frame over its budget
  EXPECT_EQ(LimitFrameRate(60, last), 0u);
  EXPECT_EQ(last, 1036u);
}

TEST_F(FrameLimiterClockTest, ATimerWrapIsHarmless) {
  clock_.Set(4);
  uint32_t last = 0xFFFFFFFCu;  // 8 ms ago, across the wrap
  EXPECT_EQ(LimitFrameRate(60, last), 8u);
  EXPECT_EQ(last, 12u);
}

}  // namespace
