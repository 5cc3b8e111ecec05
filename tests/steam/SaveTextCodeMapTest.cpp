// Save description texts: Shift-JIS converted character by character, unknown characters as '?', never cut mid-character.
#include "steam/SaveTextCodeMap.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvertSaveText, ConvertsCharacterByCharacter) {
  SaveTextCodeMap map;
  char out[64];
  ConvertSaveText("Lv 5 \x83\x76\x83\x8C\x83\x43", out, map, sizeof out);
  EXPECT_STREQ(out, "Lv 5 プレイ");
  ConvertSaveText("\xB1", out, map, sizeof out);  // half-width katakana
  EXPECT_STREQ(out, "ｱ");
}

TEST(ConvertSaveText, UnknownCharactersBecomeQuestionMarks) {
  SaveTextCodeMap map;
  char out[16];
  ConvertSaveText("a\x85\x40" "b\xFD", out, map, sizeof out);  // an unassigned code, a byte with no character
  EXPECT_STREQ(out, "a?b?");
  ConvertSaveText("\x83", out, map, sizeof out);  // a lead byte with no trail byte
  EXPECT_STREQ(out, "?");
}

TEST(ConvertSaveText, StopsBeforeACharacterThatWouldNotFit) {
  SaveTextCodeMap map;
  char out[6];
  ConvertSaveText("ab\x83\x76\x83\x76", out, map, sizeof out);  // "ab" + 3 + 3 bytes
  EXPECT_STREQ(out, "abプ");
  char tiny[1] = {'x'};
  ConvertSaveText("abc", tiny, map, sizeof tiny);
  EXPECT_STREQ(tiny, "");
  ConvertSaveText(nullptr, out, map, sizeof out);
  EXPECT_STREQ(out, "");
}

}  // namespace
