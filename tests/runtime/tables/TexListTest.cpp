// Texture lists and image files: rows to loads, refreshed folders, the font sheet, pad substitution, data paths that leave the game folder, and the common textures.
#include "runtime/tables/TexList.h"

#include "runtime/tables/CommonTextures.h"
#include "runtime/tables/TextureFiles.h"
#include "tests/runtime/tables/TablesTestSupport.h"

namespace {

using tablestest::Calls;
using tablestest::DataFolderTest;
using tablestest::RecordingTextures;
using tablestest::TableOf;
using tablestest::TexRow;

class TexListTest : public DataFolderTest {
 protected:
  // A failing ASSERT_TRUE returns from this helper alone, and the test body carries on with an
  // empty list_. The number 1 passed to LoadTable selects DoriTexList.
  void LoadList(const std::vector<TEX_LIST>& rows) {
    AddTable("DoriTexList.dat", TableOf<TEX_LIST>(rows));
    LoadTables();
    ASSERT_TRUE(TexList::LoadTable(&list_, 1));
  }

  RecordingTextures textures_;
  CCscvTable list_;
};

// Bit 0x10000 marks a pack: 0x10000 | 41 goes to LoadSlot with slot 41, while plain 40 goes to
// CreateTex. Since -1 also has that bit set, a negative slot has to be recognised before the bit
// is tested. Folder and file are joined by exactly one slash, even when both bring their own.
TEST_F(TexListTest, RowsLoadInOrderAsImagesOrPacks) {
  LoadList({
      TexRow(40, "res/texture/yushaTex", "field.png"),
      TexRow(0x10000 | 41, "res/texture/yushaTex/", "/chara.bin"),
      TexRow(-1, "res/texture/yushaTex", "skipped.png"),
  });
  EXPECT_TRUE(TexList::Load(&list_, 0));
  EXPECT_EQ(textures_.calls, (Calls{"CreateTex 40 res/texture/yushaTex/field.png",
                                    "LoadSlot 41 res/texture/yushaTex/chara.bin"}));
  // The packed bit belongs to the data: a second load reads the pack again.
  textures_.calls.clear();
  TexList::Load(&list_, 0);
  EXPECT_EQ(textures_.calls[1], "LoadSlot 41 res/texture/yushaTex/chara.bin");
}

// Rows in commonTex/util and commonTex/effect release their slot, names included, right before
// loading, for images and packs alike. The yushaTex rows of the previous test load without a
// release.
TEST_F(TexListTest, RefreshedFoldersFreeTheirSlotFirst) {
  LoadList({
      TexRow(61, "res/texture/commonTex/util", "gauge.png"),
      TexRow(0x10000 | 91, "res/texture/commonTex/effect", "effect.bin"),
  });
  TexList::Load(&list_, 0);
  EXPECT_EQ(textures_.calls, (Calls{"ReleaseSlot 61 names", "CreateTex 61 res/texture/commonTex/util/gauge.png",
                                    "ReleaseSlot 91 names", "LoadSlot 91 res/texture/commonTex/effect/effect.bin"}));
}

TEST_F(TexListTest, FontSheetOfAnyExtensionIsReadAsItsPack) {
  LoadList({TexRow(70, "res/texture/commonTex/util", "font_line.png"), TexRow(71, "res/texture/x", "font_line")});
  TexList::Load(&list_, 0);
  EXPECT_EQ(textures_.calls, (Calls{"ReleaseSlot 70 names", "LoadSlot 70 res/texture/commonTex/util/font_line.bin",
                                    "LoadSlot 71 res/texture/x/font_line.bin"}));
}

// Each of the first three rows breaks one rule: a slot number out of range, a path that climbs
// above the game folder, and an absolute path. The last row must still load, so a bad row may not
// end the loop.
TEST_F(TexListTest, BadRowsAreSkippedWithOneLineEach) {
  LoadList({
      TexRow(102, "res/texture", "a.png"),
      TexRow(5, "res/../../outside", "b.png"),
      TexRow(0x10000 | 6, "/etc", "c.bin"),
      TexRow(7, "res/texture", "d.png"),
  });
  TexList::Load(&list_, 0);
  EXPECT_EQ(textures_.calls, (Calls{"CreateTex 7 res/texture/d.png"}));
  EXPECT_EQ(log_.Count(), 3u);
}

// The two failed loads leave one log line between them, and Load on the still empty table then
// makes no texture calls.
TEST_F(TexListTest, TableOfOtherRecordsLoadsNothing) {
  AddTable("TitleTexList.dat", hgtools::TableWriter(196).Add(std::vector<uint8_t>(196)).Bytes());
  LoadTables();
  EXPECT_FALSE(TexList::LoadTable(&list_, 6));
  EXPECT_FALSE(TexList::LoadTable(&list_, 5));
  TexList::Load(&list_, 0);
  EXPECT_TRUE(textures_.calls.empty());
  EXPECT_EQ(log_.Count(), 1u);
}

// Nothing was loaded beforehand: Release works from the rows alone. The pack bit is stripped, so
// 0x10000 | 41 releases slot 41, and the row with -1 is passed over.
TEST_F(TexListTest, ReleaseForgetsEveryRowsSlot) {
  LoadList({TexRow(40, "a", "b.png"), TexRow(0x10000 | 41, "a", "c.bin"), TexRow(-1, "a", "d.png")});
  TexList::Release(&list_);
  EXPECT_EQ(textures_.calls, (Calls{"ReleaseSlot 40 names", "ReleaseSlot 41 names"}));
}

TEST_F(TexListTest, TextsWithoutEndAreCutInsideTheirFields) {
  TEX_LIST row = TexRow(9, "", "");
  std::memset(row.folder, 'f', sizeof row.folder);
  std::memset(row.file, 'n', sizeof row.file);
  LoadList({row});
  TexList::Load(&list_, 0);
  ASSERT_EQ(textures_.calls.size(), 1u);
  EXPECT_EQ(textures_.calls[0],
            "CreateTex 9 " + std::string(sizeof row.folder - 1, 'f') + "/" + std::string(sizeof row.file - 1, 'n'));
}

// When no substitution applies, expected simply repeats path.
struct PadCase {
  const char* path;
  int controllerType;
  const char* expected;
};

class PadSubstitutionTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadSubstitutionTest, SystemSheetsHaveTheirPadTwins) {
  const PadCase& c = GetParam();
  EXPECT_EQ(PadTexturePath(c.path, c.controllerType), c.expected);
  RecordingTextures textures;
  // The manager knows just the expected name and answers -1 for others, so the lookup below
  // succeeds only if it substitutes the name the same way as the load did.
  textures.slotsByName[c.expected] = 64;
  LoadTextureFileFor(c.path, 64, c.controllerType);
  EXPECT_EQ(GetTextureIdByFileFor(c.path, c.controllerType), 64);
  EXPECT_EQ(textures.calls[0], std::string("CreateTex 64 ") + c.expected);
}

// The first three cases vary what stands before the file name: slash, backslash or nothing. The
// other four must stay unchanged: controller type 0, another extension, different case, and a
// folder that merely carries the sheet's name.
INSTANTIATE_TEST_SUITE_P(
    Paths, PadSubstitutionTest,
    ::testing::Values(
        PadCase{"res/texture/system/SystemUI_base.bmp", 1, "res/texture/system/SystemUI_base_ctrlr.bmp"},
        PadCase{"res\\texture\\SystemUI_base02.bmp", 1, "res\\texture\\SystemUI_base02_ctrlr.bmp"},
        PadCase{"SystemUI_base.bmp", 1, "SystemUI_base_ctrlr.bmp"},
        PadCase{"res/texture/system/SystemUI_base.bmp", 0, "res/texture/system/SystemUI_base.bmp"},
        PadCase{"res/texture/system/SystemUI_base.png", 1, "res/texture/system/SystemUI_base.png"},
        PadCase{"res/texture/system/systemui_base.bmp", 1, "res/texture/system/systemui_base.bmp"},
        PadCase{"res/texture/SystemUI_base.bmp/x.bmp", 1, "res/texture/SystemUI_base.bmp/x.bmp"}));

// What matters is whether the path leaves the game folder, not whether it contains "..". The first
// path goes one level down and three up, ending outside, while res/texture/../texture stays inside
// and is handed on unnormalised. A refusal answers -1 without any texture call.
TEST(TextureFileTest, ClimbingPathIsRefusedBeforeTheTextureManager) {
  RecordingTextures textures;
  hgtools::LogCapture log;
  EXPECT_EQ(LoadTextureFileFor("res/../../../etc/passwd.png", 3, 0), -1);
  EXPECT_EQ(LoadTextureFileFor("C:\\Windows\\a.bmp", 3, 0), -1);
  EXPECT_EQ(LoadTextureFileFor("res/texture/../texture/a.png", 3, 0), 1);
  EXPECT_EQ(textures.calls, (Calls{"CreateTex 3 res/texture/../texture/a.png"}));
  EXPECT_EQ(log.Count(), 2u);
}

class CommonTexturesTest : public DataFolderTest {
 protected:
  RecordingTextures textures_;
};

// The single row of list 0 accounts for the first call, and the built-in sheets for the other
// fourteen. The checks use fixed positions, so adding, removing or moving a sheet shifts them.
// BuildAllCats 91 has to follow the load of that slot's pack.
TEST_F(CommonTexturesTest, ListZeroThenTheBuiltInSheetsInOrder) {
  AddTable("CommonTexList.dat", TableOf<TEX_LIST>({TexRow(64, "res/texture/system", "SystemUI_base.bmp")}));
  LoadTables();
  CCscvTable list0;
  ASSERT_TRUE(TexList::LoadTable(&list0, 0));
  CommonTextures::Load(&list0, 1, std::nullopt);
  ASSERT_EQ(textures_.calls.size(), 15u);
  EXPECT_EQ(textures_.calls[0], "CreateTex 64 res/texture/system/SystemUI_base_ctrlr.bmp");
  EXPECT_EQ(textures_.calls[1], "LoadSlot 88 res/texture/commonTex/tutorial.bin");
  EXPECT_EQ(textures_.calls[3], "CreateTex 90 res/texture/commonTex/util/medal.png");
  EXPECT_EQ(textures_.calls[5], "LoadSlot 91 res/texture/commonTex/effect/pluseffect.bin");
  EXPECT_EQ(textures_.calls[6], "BuildAllCats 91");
  EXPECT_EQ(textures_.calls[14], "LoadSlot 97 res/texture/yushaTex/Event/mpk.bin");
}

// The question mark in the folder name survives because replacement starts from the end. No
// language means 'e', 1 gives 'j' and 3 gives 'g'. Number 6 has no letter and leaves the path as
// it was.
TEST(CommonTexturesLanguageTest, LastQuestionMarkBecomesTheLanguageLetter) {
  EXPECT_EQ(CommonTextures::LocalizedPath("res/a?/b_?.png", 3), "res/a?/b_g.png");
  EXPECT_EQ(CommonTextures::LocalizedPath("res/b_?.png", std::nullopt), "res/b_e.png");
  EXPECT_EQ(CommonTextures::LocalizedPath("res/b_?.png", 1), "res/b_j.png");
  EXPECT_EQ(CommonTextures::LocalizedPath("res/b_?.png", 6), "res/b_?.png");
  EXPECT_EQ(CommonTextures::LocalizedPath("res/b.png", 5), "res/b.png");
}

}  // namespace
