// The virtual clock: time moves only when advanced or slept, and the process clock can be swapped.
#include "compat/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualClock, SleepAdvancesExactly) {
  compat::VirtualClock clock(1000);
  compat::UseClock(&clock);
  EXPECT_EQ(compat::timeGetTime(), 1000u);
  compat::Sleep(6);
  EXPECT_EQ(compat::GetTickCount(), 1006u);
  clock.Advance(10);
  EXPECT_EQ(compat::timeGetTime(), 1016u);
  compat::UseClock(nullptr);
}

TEST(VirtualClock, WrapsLikeTheSystemTick) {
  compat::VirtualClock clock(0xFFFFFFF0u);
  clock.Advance(0x20);
  EXPECT_EQ(clock.Now(), 0x10u);
}

}  // namespace
