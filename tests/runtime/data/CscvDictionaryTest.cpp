// Dictionaries: file names by language, look and mode, lower-cased names, and what a missing file leaves.
#include "runtime/data/CscvDictionary.h"

#include <gtest/gtest.h>

#include "runtime/data/DataContext.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using hgtools::ContainerWriter;

// Each test writes its own files into a scratch folder and recognises a loaded dictionary by the
// name of its first entry.
class CscvDictionaryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeCscvDictionary();
    FreeStageCscv();
    SetDataContext({});
  }
  // Writes a dictionary whose one entry is named after its own file.
  void WriteNamed(const std::string& path, const std::string& entry) {
    folder_.Write(path, ContainerWriter().Add(entry, "", "payload").Add("end", "", "x").Bytes());
  }
  // An empty result stands for an empty dictionary, which is how the tables below express that no
  // file was found.
  static std::string FirstName(const CscvDictionary& d) { return d.Entries().empty() ? "" : d.Entries()[0].name; }

  hgtools::ScratchGameFolder folder_;
};

TEST_F(CscvDictionaryTest, GlobalDictionaryFollowsTheLanguage) {
  const char* names[] = {"eng", "jpn", "fch", "gmn", "itl", "spn"};
  for (const char* n : names) {
    WriteNamed(std::string("res/cscv/cscv_") + n + ".dct", n);
  }
  // No language at all counts as 0, English. An index outside 0 to 5 does not fall back to English
  // but leaves the dictionary empty.
  struct Case {
    std::optional<int> language;
    const char* expected;
  } cases[] = {{std::nullopt, "eng"}, {0, "eng"}, {1, "jpn"}, {2, "fch"}, {3, "gmn"},
               {4, "itl"},            {5, "spn"}, {6, ""},    {-1, ""}};
  for (const Case& c : cases) {
    // The callback refers to the current case, so it is replaced on each pass and TearDown clears
    // the last one.
    SetDataContext({.languageIndex = [&] { return c.language; }});
    LoadCscvDictionary();
    EXPECT_EQ(FirstName(GlobalCscv()), c.expected) << c.language.value_or(99);
  }
}

// Only the classic look together with mode 1, 2 or 3 leads to a folder of its own; all other pairs
// here use the plain one. The stage number is padded to three digits, so 12 becomes "s012". Stage
// 4 has no file and must come out empty although the case before it loaded one.
TEST_F(CscvDictionaryTest, StageFolderFollowsLookAndMode) {
  WriteNamed("res/cscv/cscv_eng_s003.dct", "plain");
  WriteNamed("res/cscv_satan/cscv_eng_s003.dct", "satan");
  WriteNamed("res/cscv_princess/cscv_eng_s003.dct", "princess");
  WriteNamed("res/cscv_knight/cscv_eng_s003.dct", "knight");
  WriteNamed("res/cscv/cscv_jpn_s012.dct", "japanese12");
  struct Case {
    bool classic;
    int mode;
    int stage;
    int language;
    const char* expected;
  } cases[] = {
      {false, 1, 3, 0, "plain"},   {true, 0, 3, 0, "plain"},    {true, 1, 3, 0, "satan"},
      {true, 2, 3, 0, "princess"}, {true, 3, 3, 0, "knight"},   {true, 4, 3, 0, "plain"},
      {false, 0, 12, 1, "japanese12"}, {false, 0, 4, 0, ""},
  };
  for (const Case& c : cases) {
    SetDataContext({.languageIndex = [&] { return std::optional<int>(c.language); },
                    .classicLook = [&] { return c.classic; },
                    .gameMode = [&] { return c.mode; }});
    LoadStageCscv(c.stage);
    EXPECT_EQ(FirstName(StageCscv()), c.expected) << c.classic << c.mode << c.stage;
  }
}

// Only the stored names are lower-cased, not the key given to Find. The comparison ends after 24
// characters, so a key of 26 letters finds the entry holding its first 24. A shorter key such as
// "list_ui" is no prefix match, because the names differ within those 24.
TEST_F(CscvDictionaryTest, NamesAreLowerCasedAndComparedOnTwentyFourCharacters) {
  CscvDictionary dictionary;
  dictionary.Assign(ContainerWriter()
                        .Add("LIST_UI_DESIGN", "", "a")
                        .Add("ABCDEFGHIJKLMNOPQRSTUVWX", "", "b")
                        .Add("end", "", "x")
                        .Bytes());
  EXPECT_STREQ(dictionary.Entries()[0].name, "list_ui_design");
  ASSERT_NE(dictionary.Find("list_ui_design"), nullptr);
  EXPECT_EQ(dictionary.Find("LIST_UI_DESIGN"), nullptr);  // keys arrive lower-cased
  EXPECT_EQ(dictionary.Find("list_ui"), nullptr);
  const CscvEntry* longName = dictionary.Find("abcdefghijklmnopqrstuvwxyz");
  ASSERT_NE(longName, nullptr);
  EXPECT_EQ(*longName->data, 'b');
}

TEST_F(CscvDictionaryTest, MissingFileLeavesItEmpty) {
  WriteNamed("res/cscv/cscv_eng.dct", "first");
  LoadCscvDictionary();
  // Makes sure something was loaded first, since the point is that a failed load empties the
  // dictionary and does not keep the old entries.
  ASSERT_EQ(FirstName(GlobalCscv()), "first");
  std::filesystem::remove(folder_.Root() / "res/cscv/cscv_eng.dct");
  LoadCscvDictionary();
  EXPECT_TRUE(GlobalCscv().Entries().empty());
}

}  // namespace
