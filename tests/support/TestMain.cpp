// Entry of every test program: tests run headless and find the repository's fixtures, also when started by hand.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/Sanitizers.h"

int main(int argc, char** argv) {
  // Existing values win, so a test run can still force a window or another tree.
  setenv("HOURGLASS_HEADLESS", "1", 0);
  setenv("HOURGLASS_SOURCE_DIR", HG_SOURCE_DIR, 0);
  // No test waits at start-up for a hub on the default port; tests that want
  // one start their own.
  setenv("HOURGLASS_STEAM_HUB", "off", 0);
  // The stored pictures were drawn by Mesa's software rasteriser; a machine
  // with a graphics card would otherwise load its hardware driver, which draws
  // edges its own way and keeps threads and memory the leak check trips over.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
#if HG_ADDRESS_SANITIZER
  // The leak check at exit stops every thread to scan it, and now and then
  // crashed on the OpenGL driver's rendering threads: the driver draws on
  // the calling thread instead.
  setenv("LP_NUM_THREADS", "0", 0);
  // Its shader cache writes on a thread of its own, which the check tripped
  // over as well while it ended at exit.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Checked before the program's exit starts ending the driver's threads.
  hgtest::CheckLeaksNow();
  return result;
}
