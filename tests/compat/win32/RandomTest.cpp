// The game's random sequence matches the original C runtime's and restarts on seeding.
#include "compat/win32/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, SeedOneGivesTheRuntimeSequence) {
  compat::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) {
    EXPECT_EQ(compat::rand(), value);
  }
}

TEST(Random, ReseedingRepeatsAndStaysInRange) {
  compat::srand(0xDEADBEEF);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    first.push_back(compat::rand());
    EXPECT_GE(first.back(), 0);
    EXPECT_LE(first.back(), compat::kRandMax);
  }
  compat::srand(0xDEADBEEF);
  for (int value : first) {
    EXPECT_EQ(compat::rand(), value);
  }
}

}  // namespace
