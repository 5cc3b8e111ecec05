// The shared tables in the game state: what initialisation loads from the sample data, the lookups through the state, and what its end releases.
#include "runtime/tables/GlobalTables.h"

#include "compat/win32/Path.h"
#include "platform/sound/MusicList.h"
#include "runtime/Global.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/TextureFiles.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tests/support/SampleData.h"

namespace {

using tablestest::RecordingTextures;

// Runs the start-up of the game state on the sample data and checks the shared tables through it.
// Textures are not really loaded: a recorder notes each call as a line of text, and the tests
// search or compare those lines. The game folder has to be set before Init, and the state is
// deleted before the old folder is put back. The last test does these steps itself, because it
// looks at what deleting the state releases.
bool Called(const RecordingTextures& textures, const std::string& call) {
  return std::find(textures.calls.begin(), textures.calls.end(), call) != textures.calls.end();
}

class GlobalTablesTest : public ::testing::Test {
 protected:
  // The old root is saved in the initialiser list, before the body changes it for the whole
  // process.
  GlobalTablesTest() : previousRoot_(compat::GameRoot()) {
    compat::SetGameRoot(hgtest::SampleDataFolder());
    global_ = Global::GetInstance();
    global_->Init();
  }
  ~GlobalTablesTest() override {
    // The recorder and the log are still alive here, since members are destroyed after this body,
    // so the calls made while the state is deleted still reach them.
    Global::DeleteInstance();
    compat::SetGameRoot(previousRoot_);
  }

  std::filesystem::path previousRoot_;
  // This and the recorder are built before the constructor's body runs Init, so they catch what
  // start-up logs and loads.
  hgtools::LogCapture log_;
  RecordingTextures textures_;
  Global* global_ = nullptr;
};

TEST_F(GlobalTablesTest, InitLoadsTheSettingListsAndTheSoundLists) {
  ASSERT_NE(global_->stringList, nullptr);
  EXPECT_EQ(global_->stringList->count, 6);  // system, hero, modes, rows, names, evil lord
  ASSERT_NE(global_->galleryList, nullptr);
  EXPECT_EQ(global_->galleryList->count, 4);
  EXPECT_STREQ(global_->FindSettingRow("WinBattle"), "You won the battle!");
  EXPECT_STREQ(FindSettingText("SoldOut"), "SOLD OUT");
  // FindSettingText gives null for an unknown label, while GetLabelText gives the label itself, so
  // its result can be shown without a check.
  EXPECT_EQ(FindSettingText("NoSuchLabel"), nullptr);
  EXPECT_STREQ(GetLabelText("NoSuchLabel"), "NoSuchLabel");
  EXPECT_STREQ(GetSettingText("Yes"), "Yes");
  // 3 is the sub-table's place in the string list, counted from 0, and the answer is the row
  // inside it. FindStringListText below needs no sub-table.
  EXPECT_EQ(global_->FindStringListRow(3, "PrincessClass"), 0);
  EXPECT_STREQ(global_->GetStringListText(3, 1), "Lady");
  EXPECT_STREQ(global_->FindStringListText("PrincessClass2"), "Princess");
  EXPECT_STREQ(FindSettingText("Knight_DefName"), "Knight");

  ASSERT_NE(global_->soundMgr, nullptr);
  EXPECT_GT(global_->soundMgr->CommonList().Count(), 4);
  EXPECT_NE(global_->soundMgr->FindBGM("BGM_TITLE"), nullptr);
  EXPECT_TRUE(MusicListExists());
  // The sample data must go through the whole of start-up without one message.
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(GlobalTablesTest, ModeListsComeThroughTheStatesSoundManager) {
  // The function is given no manager, so the list must turn up in the one held by the game state.
  LoadModeSEList("DoriSE.dat");
  const CSoundMgr::SEList& mode = global_->soundMgr->ModeList();
  // Stops the test if there is only a header, because row 1 is read next.
  ASSERT_GT(mode.Count(), 1);
  EXPECT_EQ(mode.Row(1)->number, 20);
}

TEST_F(GlobalTablesTest, BalanceRowsThroughTheState) {
  ASSERT_NE(global_->FindCureMoneyRatio(), nullptr);
  EXPECT_STREQ(global_->GetDoriBallanceRow(0)->name, "EncounterSteps");
  EXPECT_EQ(global_->GetDoriBallanceValue1(0), 3.0f);
  // A row far past the end gives 0 rather than reading beyond the table.
  EXPECT_EQ(global_->GetDoriBallanceValue2(10000), 0.0f);
  EXPECT_NE(global_->FindSatanBallance("SummonPower"), nullptr);
  EXPECT_NE(global_->FindKnightBallance("PRIEST_LIFE"), nullptr);
  EXPECT_NE(global_->FindPrincessBallance("KnightSupply"), nullptr);
  // The search by name and the access by index must end at the same row, not just at equal values.
  EXPECT_EQ(global_->FindTexUV("SysUI3"), global_->GetTexUV(3));
  // A copy of the number, so it stays valid when the tables are loaded again below.
  const float easy = global_->GetDoriBallanceValue1(5);
  // Setting the flag does not change the tables by itself; the hard values come in with the next
  // LoadBallanceTables.
  global_->Progress().hard_mode = 1;
  global_->LoadBallanceTables();
  EXPECT_GT(global_->GetDoriBallanceValue1(5), easy);
  // Start-up loads the common animations with the design list; loading again makes a fresh table.
  ASSERT_NE(global_->commonAnim, nullptr);
  EXPECT_GT(global_->commonAnim->GetNum(), 0u);
  global_->LoadCommonAnimTbl();
  ASSERT_NE(global_->commonAnim, nullptr);
  EXPECT_GT(global_->commonAnim->GetNum(), 0u);
}

TEST_F(GlobalTablesTest, GalleryFlagsThroughTheState) {
  EXPECT_FALSE(global_->TestGalleryFlag(1, 2));
  global_->SetGalleryFlagByName("Item2");
  // Item2 is row 2 of sub-table 1, so it unlocks set 1, bit 2, which the next line sees as 0b100.
  EXPECT_TRUE(global_->TestGalleryFlag(1, 2));
  EXPECT_EQ(global_->Progress().galleryFlags1[0], 0b100);
  // Set 2 has bits 0 to 63, so bit 64 is ignored.
  global_->SetGalleryFlag(2, 64);
  EXPECT_FALSE(global_->TestGalleryFlag(2, 64));
}

TEST_F(GlobalTablesTest, PadSubstitutionReadsTheSaveBlocksControllerType) {
  // Drops the calls made by start-up, because the whole list is compared below.
  textures_.calls.clear();
  LoadTextureFile("res/texture/commonTex/SystemUI_base.bmp", 64);
  // The type is read from the save block at each load, so the change takes effect without a new
  // start-up.
  global_->Progress().controllerType = 1;
  LoadTextureFile("res/texture/commonTex/SystemUI_base.bmp", 64);
  // The same file name gives two results: the second has _ctrlr put in before the extension, while
  // the slot stays 64.
  EXPECT_EQ(textures_.calls, (std::vector<std::string>{
                                 "CreateTex 64 res/texture/commonTex/SystemUI_base.bmp",
                                 "CreateTex 64 res/texture/commonTex/SystemUI_base_ctrlr.bmp",
                             }));
  // Loading a whole list goes through the same substitution as loading a single file.
  global_->LoadTexList(0);
  EXPECT_TRUE(Called(textures_, "CreateTex 64 res/texture/commonTex/SystemUI_base_ctrlr.bmp"));
  EXPECT_TRUE(Called(textures_, "CreateTex 98 res/texture/commonTex/SystemUI_base02_ctrlr.bmp"));
}

TEST(GlobalTablesLifeTest, CommonTexturesLoadDuringInitAndListZeroIsReleasedAtTheEnd) {
  const std::filesystem::path previousRoot = compat::GameRoot();
  compat::SetGameRoot(hgtest::SampleDataFolder());
  // Has to exist before Init, or the textures loaded during start-up would not be recorded.
  RecordingTextures textures;
  Global::GetInstance()->Init();
  EXPECT_TRUE(Called(textures, "CreateTex 64 res/texture/commonTex/SystemUI_base.bmp"));
  EXPECT_TRUE(Called(textures, "LoadSlot 88 res/texture/commonTex/tutorial.bin"));
  EXPECT_TRUE(Called(textures, "BuildAllCats 91"));
  for (const char* slot : {"83", "84", "85", "86"}) {
    EXPECT_TRUE(Called(textures, std::string("CreateTex ") + slot + " res/texture/white.bmp")) << slot;
  }
  // From here on the list holds just what deleting the state does.
  textures.calls.clear();
  Global::DeleteInstance();
  EXPECT_TRUE(Called(textures, "ReleaseSlot 64 names"));
  EXPECT_TRUE(Called(textures, "ReleaseSlot 98 names"));
  // Looks for the prefix at position 0, so it asks whether the line starts with it: the end of the
  // state may release slots but load nothing.
  for (const std::string& call : textures.calls) EXPECT_EQ(call.rfind("ReleaseSlot ", 0), 0u) << call;
  EXPECT_FALSE(MusicListExists());
  compat::SetGameRoot(previousRoot);
}

}  // namespace
