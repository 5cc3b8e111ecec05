// Game path mapping: separators and letter case are forgiven, climbing out of the game folder is not.
#include "compat/win32/Path.h"

#include <gtest/gtest.h>

#include "compat/win32/File.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

// The tests that need files build a scratch folder and compare where a game path lands in it.
// Splitting works on the text alone, mapping also gives a host path for names not on disk, and
// finding answers only for what exists. A refusal is an empty optional.
TEST(GamePath, MixedSeparatorsAndCaseFindTheFile) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/foo/bar.png", "png");
  for (const char* path : {"res\\Foo/BAR.png", "RES/FOO/BAR.PNG", "res//foo\\\\bar.png",
                           "./res/./foo/bar.png", "res/foo/../Foo/bar.png"}) {
    std::optional<std::filesystem::path> found = compat::FindGameFile(path);
    ASSERT_TRUE(found) << path;
    EXPECT_EQ(*found, folder.Root() / "res/foo/bar.png") << path;
  }
}

TEST(GamePath, ExactCaseWinsOverOtherSpellings) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/Data.bin", "upper");
  // Needs a file system that tells letter case apart; otherwise this write would replace the file
  // above.
  folder.Write("res/data.bin", "lower");
  EXPECT_EQ(*compat::FindGameFile("res/data.bin"), folder.Root() / "res/data.bin");
  EXPECT_EQ(*compat::FindGameFile("res/Data.bin"), folder.Root() / "res/Data.bin");
  // No exact spelling: the smallest matching name, whatever the listing order.
  EXPECT_EQ(*compat::FindGameFile("res/DATA.bin"), folder.Root() / "res/Data.bin");
}

TEST(GamePath, PathsLeavingTheGameFolderAreRefusedWithOneLine) {
  hgtools::ScratchGameFolder folder;
  folder.Write("x", "inside");
  const char* refused[] = {
      "../x", "res/../../x", "res\\..\\..\\x", "/etc/passwd", "\\x", "C:\\x", "c:x",
      "UPDATE:\\res\\texture\\a.bin", "res/a:b",
  };
  for (const char* path : refused) {
    hgtools::LogCapture log;
    EXPECT_FALSE(compat::SplitGamePath(path)) << path;
    EXPECT_FALSE(compat::MapGamePath(path)) << path;
    // Counted after both calls, so splitting and mapping together write one line. The open below
    // comes after the count and is not part of it.
    EXPECT_EQ(log.Count(), 1u) << path;
    EXPECT_FALSE(compat::OpenForReading(path)) << path;
  }
  // The length is passed because a plain literal would end at the NUL and leave just "res".
  std::string withNul("res\0x", 5);
  EXPECT_FALSE(compat::SplitGamePath(withNul));
}

TEST(GamePath, SplitDropsEmptyAndDotParts) {
  auto parts = compat::SplitGamePath("res\\\\Text/./TextTable_eng.bin");
  ASSERT_TRUE(parts);
  EXPECT_EQ(*parts, (std::vector<std::string>{"res", "Text", "TextTable_eng.bin"}));
  // The ".." takes "res" back and ends at the root, which is an empty list and not a refusal.
  EXPECT_EQ(compat::SplitGamePath("res/.."), std::vector<std::string>{});
}

TEST(GamePath, MissingPartsKeepTheirSpelling) {
  hgtools::ScratchGameFolder folder;
  folder.Write("res/a.txt", "a");
  // "RES" takes the spelling found on disk, while the two parts that do not exist are kept as
  // given.
  EXPECT_EQ(*compat::MapGamePath("RES/New/File.txt"), folder.Root() / "res/New/File.txt");
  EXPECT_FALSE(compat::FindGameFile("RES/New/File.txt"));
}

}  // namespace
