// The bounded shutdown wait: pumps until the service stops, sleeping between pumps, and gives up at its limit with one log line.
#include "platform/shell/WaitUntilStopped.h"

#include <gtest/gtest.h>

#include "compat/Clock.h"
#include "tools/writers/LogCapture.h"

namespace {

// Runs WaitUntilStopped under a virtual clock, so its sleeps can be measured exactly. Each test
// passes one lambda that tells whether the service has stopped and one that counts pumps, then
// checks pumps, elapsed time and log lines. The clock is registered for the whole process and must
// be taken back before it is destroyed.
class WaitUntilStoppedTest : public ::testing::Test {
 protected:
  WaitUntilStoppedTest() { compat::UseClock(&clock_); }
  ~WaitUntilStoppedTest() override { compat::UseClock(nullptr); }
  compat::VirtualClock clock_{500};
};

TEST_F(WaitUntilStoppedTest, SleepsOnlyBetweenPumpsThatLeaveTheServiceRunning) {
  // No sleep follows the pump that stops the service: 4 pumps wait 3 times 10 ms, and a service
  // already stopped gets no pump.
  struct Case {
    int pumpsToStop;  // 0: stopped before the wait
    int pumps;
    uint32_t waited;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 10}, {4, 4, 30}};
  for (const Case& c : cases) {
    // The cases share one clock, so each starts it afresh.
    clock_.Set(500);
    int pumps = 0;
    hgtools::LogCapture log;
    EXPECT_TRUE(WaitUntilStopped(
        "test service", [&] { return pumps >= c.pumpsToStop; }, [&] { ++pumps; }, 1000, 10));
    EXPECT_EQ(pumps, c.pumps) << "stopping on pump " << c.pumpsToStop;
    EXPECT_EQ(clock_.Now() - 500, c.waited) << "stopping on pump " << c.pumpsToStop;
    EXPECT_EQ(log.Count(), 0u);
  }
}

TEST_F(WaitUntilStoppedTest, GivesUpAtItsLimitWithOneLine) {
  int pumps = 0;
  hgtools::LogCapture log;
  EXPECT_FALSE(WaitUntilStopped(
      "test service", [] { return false; }, [&] { ++pumps; }, 100, 10));
  // Here a sleep follows every pump, so 10 pumps of 10 ms fill the limit of 100.
  EXPECT_EQ(pumps, 10);
  EXPECT_EQ(clock_.Now() - 500, 100u);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_NE(log.Lines()[0].find("test service"), std::string::npos);
}

}  // namespace
