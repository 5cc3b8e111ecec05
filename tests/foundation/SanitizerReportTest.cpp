// The sanitizer build ends a program on its first report, whatever the sanitizer options in its environment say.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

#if defined(HG_SANITIZED_BUILD)
int Overflow(int value) {
  volatile int kept = value;  // not folded away at compile time
  return kept + 1;
}
#endif

TEST(SanitizerReportDeathTest, AnUndefinedBehaviourReportEndsTheProgramEvenWhenTheOptionsSayGoOn) {
#if defined(HG_SANITIZED_BUILD)
  // The child starts anew, so it reads these options; a run that printed the
  // report and went on would exit with code 0 instead of dying.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("UBSAN_OPTIONS", "halt_on_error=0:abort_on_error=0", 1);
  EXPECT_DEATH(
      {
        volatile int result = Overflow(INT_MAX);
        std::exit(result == 0 ? 0 : 0);
      },
      "signed integer overflow");
#else
  GTEST_SKIP() << "only the sanitizer build reports undefined behaviour";
#endif
}

}  // namespace
