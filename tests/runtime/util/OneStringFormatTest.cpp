// Formatting a text from data with one string: only the first "%s" takes it, everything else stays literal.
#include <gtest/gtest.h>

#include <string>

#include "runtime/util/OneStringFormat.h"

namespace {

TEST(OneStringFormat, OnlyTheFirstStringConversionIsFilledIn) {
  struct Case {
    const char* format;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Obtained %s.", "Herb", "Obtained Herb."},
      {"%s and %s", "A", "A and %s"},
      {"%d%n%x %s", "B", "%d%n%x B"},
      {"100%% sure: %s", "yes", "100% sure: yes"},
      {"trailing %", "x", "trailing %"},
      {"no conversion", "x", "no conversion"},
      {"%s", nullptr, ""},
      {nullptr, "x", ""},
  };
  // Conversions other than the string one are copied as text, so they never look for an argument,
  // and a doubled percent sign becomes a single one. A null text or null format counts as empty.
  for (const Case& c : cases) {
    char out[64];
    FormatOneString(out, sizeof out, c.format, c.text);
    EXPECT_STREQ(out, c.expected) << (c.format != nullptr ? c.format : "(null)");
  }
}

TEST(OneStringFormat, TheOutputIsCutAndTerminated) {
  char out[8];
  // Eight bytes hold seven characters and the terminator. The result counts what was written, not
  // what the full text would need.
  EXPECT_EQ(FormatOneString(out, sizeof out, "[%s]", "a long name"), 7u);
  EXPECT_STREQ(out, "[a long");
  // Filled beforehand to show that the terminator is written even when there is room for nothing
  // else.
  char one[1] = {'x'};
  EXPECT_EQ(FormatOneString(one, sizeof one, "%s", "y"), 0u);
  EXPECT_EQ(one[0], '\0');
}

}  // namespace
