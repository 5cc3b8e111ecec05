// The message pages' table and the composer: which keys each page takes, numbers without a page, and how body texts become one laid-out text.
#include "frontend/MessagePages.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

// Texts by index: "T<n>" unless given.
MessageTextSource NumberedTexts(std::map<int, std::string> own = {}) {
  return [own = std::move(own), scratch = std::string()](int index) mutable -> const char* {
    const auto found = own.find(index);
    scratch = found != own.end() ? found->second : std::string("T").append(std::to_string(index));
    return scratch.c_str();
  };
}

std::string Compose(int page, const MessageTextSource& texts) {
  char out[kComposedTextSize];
  const int length = ComposeMessagePage(page, texts, out);
  EXPECT_EQ(length, static_cast<int>(std::string(out).size()));
  return out;
}

TEST(MessagePages, NumbersWithoutAPageHaveNoRow) {
  for (int page : {INT_MIN, -1, 29, 79, 1000, INT_MAX}) EXPECT_EQ(FindMessagePage(page), nullptr) << page;
  for (int page = 0; page <= kLastMessagePage; ++page) {
    EXPECT_EQ(FindMessagePage(page) != nullptr, page != 29) << page;
  }
}

TEST(MessagePages, EachPageNamesTheKeysItTakes) {
  struct Case {
    int page;
    int16_t decide, cancel, s, z;
  } cases[] = {
      {0, -1, -1, -1, -1},     {4, -1, -1, -1, -1},  {23, -1, 180, -1, -1},
      {33, 186, 180, -1, -1},  {35, 186, 180, -1, -1}, {41, 168, 271, -1, -1},
      {47, -1, 180, -1, 9},    {48, -1, 180, -1, 9},  {78, 186, -1, -1, -1},
  };
  for (const Case& c : cases) {
    const MessagePage* row = FindMessagePage(c.page);
    ASSERT_NE(row, nullptr) << c.page;
    EXPECT_EQ(row->keys[MessagePage::kDecide], c.decide) << c.page;
    EXPECT_EQ(row->keys[MessagePage::kCancel], c.cancel) << c.page;
    EXPECT_EQ(row->keys[MessagePage::kSKey], c.s) << c.page;
    EXPECT_EQ(row->keys[MessagePage::kZKey], c.z) << c.page;
  }
  // No page takes the S key.
  for (int page = 0; page <= kLastMessagePage; ++page) {
    const MessagePage* row = FindMessagePage(page);
    if (row != nullptr) {
      EXPECT_EQ(row->keys[MessagePage::kSKey], -1) << page;
    }
  }
}

TEST(MessageComposer, BodyTextsAreJoinedByTheLineBreakMark) {
  EXPECT_EQ(Compose(0, NumberedTexts()), "T297");
  EXPECT_EQ(Compose(2, NumberedTexts()), "T299\\nT364");
  EXPECT_EQ(Compose(60, NumberedTexts()), "T358\\nT363");
  // Line feeds inside a text break lines too; empty lines keep their place, the text never ends in a break.
  EXPECT_EQ(Compose(2, NumberedTexts({{299, "one\ntwo\n\nthree\n"}, {364, ""}})), "one\\ntwo\\n\\nthree");
  EXPECT_EQ(Compose(2, NumberedTexts({{299, ""}, {364, "only"}})), "\\nonly");
  // Texts are copied as they stand: printf marks and the mark characters too.
  EXPECT_EQ(Compose(33, NumberedTexts({{312, "100% %s%n %d|<>"}})), "100% %s%n %d|<>");
}

TEST(MessageComposer, PagesWithoutARowComposeNothing) {
  int asked = 0;
  const MessageTextSource counting = [&asked](int) {
    ++asked;
    return "x";
  };
  for (int page : {-1, 29, 79, INT_MIN}) EXPECT_EQ(Compose(page, counting), "") << page;
  EXPECT_EQ(asked, 0);
}

TEST(MessageComposer, PageSeventyEightShowsItsOwnText) {
  int asked = 0;
  const MessageTextSource counting = [&asked](int) {
    ++asked;
    return "from the table";
  };
  const std::string text = Compose(kFixedTextPage, counting);
  EXPECT_EQ(asked, 0);
  // "|Windows|" in full-width letters between the narrow marks, then the Shift-JIS sentence.
  EXPECT_EQ(text.substr(0, 3), "|\x82\x76");
  EXPECT_EQ(text.size(), 52u);
  EXPECT_EQ(text.substr(text.size() - 2), "\x82\xf1");
}

TEST(MessageComposer, ThirtyTwoLinesAndTwoHundredFiftyFiveBytesAtMost) {
  std::string manyLines;
  for (int i = 0; i < 40; ++i) manyLines += std::to_string(i % 10) + "\n";
  std::string expected;
  for (int i = 0; i < 32; ++i) expected += (i > 0 ? "\\n" : "") + std::to_string(i % 10);
  EXPECT_EQ(Compose(0, NumberedTexts({{297, manyLines}})), expected);

  const std::string longText(400, 'a');
  EXPECT_EQ(Compose(2, NumberedTexts({{299, longText}, {364, "b"}})), std::string(255, 'a'));
  // A break that does not fit whole is left out, and nothing follows it.
  EXPECT_EQ(Compose(2, NumberedTexts({{299, std::string(254, 'a')}, {364, "b"}})), std::string(254, 'a'));
  EXPECT_EQ(Compose(2, NumberedTexts({{299, std::string(253, 'a')}, {364, "bc"}})), std::string(253, 'a') + "\\n");
}

}  // namespace
