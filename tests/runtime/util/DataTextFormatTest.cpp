// Formatting a text from data with a fixed list of texts and numbers: conversions take only the arguments of their kind, in order.
#include <gtest/gtest.h>

#include <climits>

#include "runtime/util/OneStringFormat.h"

namespace {

TEST(DataTextFormat, ConversionsTakeTheirOwnKindInOrderAndNothingElse) {
  struct Case {
    const char* format;
    const char* expected;
  };
  // Arguments: the name "Slime", then the number 12.
  const Case cases[] = {
      {"%s takes %d", "Slime takes 12"},
      {"%i to %s", "%i to Slime"},       // the number comes second: a text cannot fill it
      {"%s%s%d%d", "Slime%s12%d"},       // each argument is taken once
      {"%n%x%5d %s", "%n%x%5d Slime"},   // other conversions stay text
      {"%d%%", "%d%"},                   // a refused conversion consumes nothing
      {"100%% %s", "100% Slime"},
      {"end %", "end %"},
  };
  for (const Case& c : cases) {
    char out[64];
    FormatDataText(out, sizeof out, c.format, {"Slime", 12});
    EXPECT_STREQ(out, c.expected) << c.format;
  }
}

TEST(DataTextFormat, NumbersKeepTheirSignAndRangeAndTheOutputIsCut) {
  char out[64];
  FormatDataText(out, sizeof out, "%d/%d/%d", {INT32_MIN, 0, INT32_MAX});
  EXPECT_STREQ(out, "-2147483648/0/2147483647");
  char small[6];
  EXPECT_EQ(FormatDataText(small, sizeof small, "%d G", {123456}), 5u);
  EXPECT_STREQ(small, "12345");
  EXPECT_EQ(FormatDataText(nullptr, 4, "%d", {1}), 0u);
  FormatDataText(out, sizeof out, nullptr, {1});
  EXPECT_STREQ(out, "");
}

}  // namespace
