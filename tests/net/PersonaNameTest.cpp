// Persona names as a slot record keeps them: CP932, a dot for what it cannot hold, 15 bytes cut at a character boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/CGameNetWork.h"

namespace {

std::string Converted(const char* utf8) {
  char out[CGameNetPlayer::kNameBytes];
  std::memset(out, 0x55, sizeof out);
  CGameNetWork::ConvertPersonaName(utf8, out);
  EXPECT_EQ(out[CGameNetPlayer::kNameBytes - 1], '\0');
  return std::string(out);
}

TEST(PersonaName, ConvertsCutsAndReplaces) {
  struct Case {
    const char* utf8;
    std::string want;
  };
  const Case cases[] = {
      {"Alice", "Alice"},
      {"", ""},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmno"},
      // Seven double-byte characters fill 14 bytes; the eighth would split.
      {"\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82",
       "\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"},
      {"a\xE3\x81\x82" "b", "a\x82\xA0" "b"},
      // No CP932 form: a dot each, whether in the basic plane or beyond.
      {"x\xC4\x80y", "x.y"},
      {"x\xF0\x9F\x98\x80y", "x.y"},
      // A real question mark stays.
      {"why?", "why?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Converted(c.utf8), c.want) << c.utf8;
}

TEST(PersonaName, NullIsEmpty) { EXPECT_EQ(Converted(nullptr), ""); }

}  // namespace
