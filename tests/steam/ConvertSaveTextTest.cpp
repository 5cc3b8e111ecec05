// Save titles from Shift-JIS through the code map: the conversion's cases and the table checked against the system's CP932 converter.
#include "steam/ConvertSaveText.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <set>
#include <string>

#include "steam/SaveTextCodeTable.h"

namespace {

// One conversion: capacity is the output size in bytes including the terminator, and fits is the
// expected return value, false when text had to be cut.
struct Case {
  const char* what;
  const char* source;
  int capacity;
  const char* expected;
  bool fits;
};

// Found by the test library through the type's namespace, so a failing case is reported by its
// name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class ConvertSaveTextCase : public ::testing::TestWithParam<Case> {};

TEST_P(ConvertSaveTextCase, GivesTheTextAndWhetherItFitted) {
  static const SaveTextCodeMap map = MakeSaveTextCodeMap();
  char out[64];
  // The filler leaves no zero byte in the buffer, so the comparison below holds only if the
  // conversion writes its own terminator.
  std::memset(out, 'x', sizeof out);
  const Case& c = GetParam();
  EXPECT_EQ(ConvertSaveText(c.source, out, map, c.capacity), c.fits);
  EXPECT_STREQ(out, c.expected);
}

// Capacity counts UTF-8 bytes: "ab" takes 2, the katakana 3 and the terminator 1, so 6 is an exact
// fit and 5 cuts before the whole character. An unmapped character becomes one question mark,
// whether its code has one byte or two. The literal with "b" is split because the hex escape would
// otherwise take in that letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertSaveTextCase,
    ::testing::Values(Case{"Ascii", "abc", 64, "abc", true},
                      Case{"HalfWidthKatakana", "\xB1", 64, "\xEF\xBD\xB1", true},
                      Case{"HiraganaAndKanji", "\x83\x76\x83\x8C\x83\x43\x8E\x9E\x8A\xD4", 64, "プレイ時間", true},
                      Case{"UnmappedKanji", "a\x88\x9F" "b", 64, "a?b", true},
                      Case{"UnmappedSingleByte", "\xA0", 64, "?", true},
                      Case{"LoneLeadByteEndsTheText", "ab\x83", 64, "ab", true},
                      Case{"CutBeforeACharacterThatDoesNotFit", "ab\x83\x76", 5, "ab", false},
                      Case{"ExactFit", "ab\x83\x76", 6, "abプ", true},
                      Case{"NothingFits", "abc", 1, "", false},
                      Case{"NoSource", nullptr, 64, "", true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ConvertSaveText, RefusesWithoutAnOutputBuffer) {
  const SaveTextCodeMap map = MakeSaveTextCodeMap();
  EXPECT_FALSE(ConvertSaveText("abc", nullptr, map, 16));
  char untouched = 'x';
  // With capacity 0 there is no room even for a terminator, so the byte must stay as it was.
  EXPECT_FALSE(ConvertSaveText("abc", &untouched, map, 0));
  EXPECT_EQ(untouched, 'x');
}

// The table holds each code once, and each entry is what the system's CP932
// converter gives for that code, packed most significant byte first.
TEST(SaveTextCodeTable, EveryEntryIsTheCodePageCharacter) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "the system has no CP932 converter";
  std::set<uint32_t> seen;
  for (const SaveTextCode& code : kSaveTextCodes) {
    // The insert reports false for a code already seen, which catches duplicates in the table.
    EXPECT_TRUE(seen.insert(code.shiftJis).second) << std::hex << code.shiftJis;
    char source[2];
    size_t sourceLength = 0;
    // Codes above 0xFF are two bytes, lead byte first: 0x8376 gives 0x83 then 0x76, while 0xB1
    // stays a single byte.
    if (code.shiftJis > 0xFF) source[sourceLength++] = static_cast<char>(code.shiftJis >> 8);
    source[sourceLength++] = static_cast<char>(code.shiftJis & 0xFF);
    char target[8] = {};
    char* in = source;
    char* out = target;
    size_t outLeft = sizeof target;
    // The converter advances the output pointer past what it wrote, so the loop below uses it as
    // the end of the character.
    ASSERT_NE(iconv(converter, &in, &sourceLength, &out, &outLeft), static_cast<size_t>(-1)) << std::hex << code.shiftJis;
    uint32_t packed = 0;
    // The cast keeps bytes above 0x7F from being sign-extended into the packed value. The bytes EF
    // BD B1, for example, become 0xEFBDB1.
    for (char* at = target; at < out; ++at) packed = packed << 8 | static_cast<uint8_t>(*at);
    EXPECT_EQ(code.utf8, packed) << std::hex << code.shiftJis;
  }
  iconv_close(converter);
  EXPECT_EQ(seen.size(), kSaveTextCodeCount);
  // The map must be as large as the table, so that no entry is lost when it is built.
  EXPECT_EQ(MakeSaveTextCodeMap().size(), kSaveTextCodeCount);
}

}  // namespace
