// Entry of every test program: tests run headless and find the repository's fixtures, also when started by hand.
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Existing values win, so a test run can still force a window or another tree.
  setenv("HOURGLASS_HEADLESS", "1", 0);
  setenv("HOURGLASS_SOURCE_DIR", HG_SOURCE_DIR, 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
