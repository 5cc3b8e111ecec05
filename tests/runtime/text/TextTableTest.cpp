// The language text table: splitting at NUL bytes, the two fallback answers, and the file by language.
#include "runtime/text/TextTable.h"

#include <gtest/gtest.h>

#include "runtime/data/DataContext.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TextTableWriter.h"

namespace {

std::vector<std::string> All(const TextTable& table) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < table.Count(); ++i) {
    texts.emplace_back(table.Get(static_cast<int>(i)));
  }
  return texts;
}

// The explicit lengths are needed because a std::string built from a plain literal would stop at
// the first NUL. Each NUL closes a text: the five bytes of the first case hold three, giving "A",
// "" and "B", with no extra empty text after the last one.
TEST(TextTable, SplitsAtEveryNul) {
  struct Case {
    std::string bytes;
    std::vector<std::string> texts;
  } cases[] = {
      {std::string("A\0\0B\0", 5), {"A", "", "B"}},
      {std::string("A\0B", 3), {"A", "B"}},  // a last text without its NUL
      {std::string("\0", 1), {""}},
      {"", {}},
      {std::string("\x83\x5e\x83\x43\x83\x80\0", 7), {"\x83\x5e\x83\x43\x83\x80"}},  // Shift-JIS bytes kept as they are
  };
  for (const Case& c : cases) {
    TextTable table;
    table.LoadFromBytes(std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
    EXPECT_EQ(All(table), c.texts);
  }
}

// Which answer comes back depends on whether a table is loaded, not on the index: -1 gives the
// first text before loading and the second one afterwards.
TEST(TextTable, FallbackAnswers) {
  TextTable table;
  EXPECT_STREQ(table.Get(0), "non read text");
  EXPECT_STREQ(table.Get(-1), "non read text");
  hgtools::TextTableWriter writer;
  writer.Add("zero").Add("one").Add("two");
  table.LoadFromBytes(writer.Bytes());
  EXPECT_STREQ(table.Get(2), "two");
  EXPECT_STREQ(table.Get(3), "text size over");
  EXPECT_STREQ(table.Get(-1), "text size over");
  table.Free();
  EXPECT_STREQ(table.Get(0), "non read text");
}

TEST(TextTable, WriterRoundTrip) {
  hgtools::TextTableWriter writer;
  writer.Add("Resume").Add("").Add("Return to the title");
  TextTable table;
  table.LoadFromBytes(writer.Bytes());
  EXPECT_EQ(All(table), (std::vector<std::string>{"Resume", "", "Return to the title"}));
  // A NUL inside a text would be read back as two texts, so the writer throws.
  EXPECT_THROW(writer.Add(std::string("a\0b", 3)), std::invalid_argument);
}

TEST(TextTable, FileFollowsTheLanguage) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/Text/TextTable_eng.bin", hgtools::TextTableWriter().Add("english").Bytes());
  folder.Write("res/Text/TextTable_gmn.bin", hgtools::TextTableWriter().Add("deutsch").Bytes());
  // Languages 2 and 6 have no file here. They run after "deutsch" was loaded, so a failed load
  // must also drop the previous table.
  struct Case {
    std::optional<int> language;
    const char* first;
  } cases[] = {{std::nullopt, "english"}, {3, "deutsch"}, {2, "non read text"}, {6, "non read text"}};
  for (const Case& c : cases) {
    SetDataContext({.languageIndex = [&] { return c.language; }});
    LoadTextTable();
    EXPECT_STREQ(GetTextById(0), c.first);
  }
  FreeTextTable();
  EXPECT_STREQ(GetTextById(0), "non read text");
  // The callback refers to this test's locals, so it must be replaced before they go out of scope.
  SetDataContext({});
}

}  // namespace
