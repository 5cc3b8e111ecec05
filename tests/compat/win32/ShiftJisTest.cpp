// Shift-JIS texts convert to and from wide text and UTF-8 without loss, and bad bytes become '?'.
#include "compat/win32/ShiftJis.h"

#include <gtest/gtest.h>

// Its own namespace keeps the using-directive below out of the other test files.
namespace shift_jis_test {
namespace {

using namespace compat::win32;

struct Sample {
  const char* sjis;
  const char16_t* wide;
  const char* utf8;
};

// "かな" (hiragana), "漢字" (kanji), half-width katakana, ASCII and a mix.
const Sample kSamples[] = {
    {"\x82\xa9\x82\xc8", u"かな", "かな"},
    {"\x8a\xbf\x8e\x9a", u"漢字", "漢字"},
    {"\xb6\xc5", u"ｶﾅ", "ｶﾅ"},
    {"Hourglass 1.0", u"Hourglass 1.0", "Hourglass 1.0"},
    {"\x83\x65\x83\x4c\x83\x58\x83\x67 OK!", u"テキスト OK!", "テキスト OK!"},
    {"", u"", ""},
};

TEST(ShiftJis, RoundTripsKanaKanjiAndAscii) {
  for (const auto& sample : kSamples) {
    SCOPED_TRACE(sample.utf8);
    EXPECT_EQ(SjisToUtf16(sample.sjis), sample.wide);
    EXPECT_EQ(Utf16ToSjis(sample.wide), sample.sjis);
    EXPECT_EQ(SjisToUtf8(sample.sjis), sample.utf8);
    EXPECT_EQ(Utf8ToSjis(sample.utf8), sample.sjis);
    EXPECT_EQ(Utf8ToUtf16(sample.utf8), sample.wide);
    EXPECT_EQ(Utf16ToUtf8(sample.wide), sample.utf8);
  }
}

TEST(ShiftJis, BadInputBecomesQuestionMarks) {
  // A lead byte at the very end, and a lead byte followed by an invalid trail.
  EXPECT_EQ(SjisToUtf16("A\x82"), u"A?");
  EXPECT_EQ(SjisToUtf8("\x82\x20Z"), "? Z");
  // Characters the code page lacks, including one outside the basic plane.
  EXPECT_EQ(Utf8ToSjis("a\xF0\x9F\x98\x80" "b"), "a?b");
  EXPECT_EQ(Utf16ToSjis(u"x\U0001F600y"), "x?y");
  // A UTF-8 sequence cut short by a plain character.
  EXPECT_EQ(Utf8ToSjis("\xE3\x81" "A"), "?A");
}

}  // namespace
}  // namespace shift_jis_test
