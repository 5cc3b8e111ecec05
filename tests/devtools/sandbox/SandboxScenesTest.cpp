// Both sandboxes played in the running game on the sample data by keys alone: the test sandbox's menu, editor, effect test and save and load tests, the developer sandbox's all-open save, music player and text page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "compat/steam/SteamApi.h"
#include "devtools/sandbox/AllOpenSave.h"
#include "devtools/sandbox/CTamvelSandbox.h"
#include "devtools/sandbox/CTestSandbox.h"
#include "frontend/GalleryCategory.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/GalleryFlags.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/text/CFontDevice.h"
#include "steam/FileMenuBase.h"
#include "tests/devtools/sandbox/AllOpenReference.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/StreamBytes.h"

namespace sandboxscenestest {

using namespace allopenreference;

constexpr int kSceneLayer = 2;
constexpr int kUpKey = compat::input::kVkUp;
constexpr int kDownKey = compat::input::kVkDown;
constexpr int kLeftKey = compat::input::kVkLeft;
constexpr int kRightKey = compat::input::kVkRight;
// The virtual key code of a letter key is its capital ASCII letter, so a plain character serves as
// the code.
constexpr int kDecideKey = 'C';
constexpr int kCancelKey = 'X';
constexpr int kLKey = 'A';
constexpr int kSquareKey = 'Z';

// Each test calls StartGame and then OpenScene, and from there drives the sandbox by keys and
// reads its state, its screen lines and the live save block. The game runs only inside the folder
// made for the test.
class SandboxScenes : public ::testing::Test {
 protected:
  // A game folder of its own (the local save file lands there) and Steam storage of its own.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-sandbox-XXXXXX").string();
    // mkdtemp writes the final name over the six X in the buffer itself, so root_ can be taken
    // from the pattern only after the call has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "storage");
    hgtest::LinkSampleGameFolder(root_ / "game");
  }
  void TearDown() override {
    // The game goes first, so that it no longer runs on the folder when that is removed.
    game_.reset();
    std::filesystem::remove_all(root_);
  }

  void StartGame(bool pixels) {
    hgtest::HeadlessOptions options;
    // Only the tests that take pictures ask for pixels; the others read states and texts alone.
    options.pixels = pixels;
    options.dataFolder = root_ / "game";
    options.steam.storageRoot = (root_ / "storage").string();
    game_ = std::make_unique<hgtest::HeadlessGame>(options);
    ASSERT_TRUE(game_->Start());
    game_->Frames(3);
  }

  // The scene alone on its layer, the title host gone from layer 1.
  template <class Scene>
  Scene* OpenScene(int sceneId) {
    CSeqManagerMeta& layers = *game_->State()->seqManager;
    layers.Layer(1).SetNextSeq(0, kSceneEmpty, "");
    layers.Layer(kSceneLayer).SetNextSeq(0, sceneId, "");
    game_->Frames(2);
    // The layer keeps the scene, so callers must not delete the pointer or use it once the layer
    // has moved on. It is null when another scene sits there, which each test asserts against
    // first.
    return dynamic_cast<Scene*>(layers.SceneOf(kSceneLayer));
  }

  void Press(int key) { game_->PressKey(key); }
  // The block with the play time in play: the game counts it every frame.
  Block WithPlayTime(Block block) {
    // Only the play time is copied from the live block, into the by-value argument, so a
    // difference in some other field still shows up in the comparison.
    std::memcpy(block.data() + offsetof(SaveData, playFrames), &Save().playFrames, sizeof Save().playFrames);
    return block;
  }
  // Sets the key state without running a frame, and the key stays down until it is released by a
  // second call. Press runs its own frames, so use Hold where a test must count frames or combine
  // keys.
  void Hold(int key, bool down) { game_->Input().SetKey(key, down); }
  void Picture(const char* name) {
    // Without the variable neither the picture nor the additional frame happens, so a test must
    // not rely on that frame having run.
    if (const char* folder = std::getenv("HOURGLASS_PICTURES")) {
      game_->Frame();
      EXPECT_TRUE(game_->SaveBackBufferPng(std::string(folder) + "/" + name));
    }
  }
  SaveData& Save() { return game_->State()->Progress(); }
  std::filesystem::path LocalSaveFile() const { return root_ / "game" / "SaveData" / "YUSHAQX.BIN"; }

  std::filesystem::path root_;
  std::unique_ptr<hgtest::HeadlessGame> game_;
};

std::string TextAt(const SandboxScreen& screen, int x, int y) {
  const SandboxScreen::Line* line = screen.LineAt(x, y);
  // A place without a line gives a marker text, so a failed comparison prints it instead of
  // reading through a null pointer.
  return line != nullptr ? line->text : "(none)";
}

TEST_F(SandboxScenes, TheTestSandboxMenuWrapsAndTheEditorWindowFollowsTheCursor) {
  StartGame(true);
  CTestSandbox* sandbox = OpenScene<CTestSandbox>(CTestSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  EXPECT_EQ(sandbox->CurrentState(), CTestSandbox::kMenu);
  EXPECT_EQ(TextAt(sandbox->Screen(), 64, 48), "DOPING MODE");
  EXPECT_EQ(TextAt(sandbox->Screen(), 64, 144), "(other)");
  EXPECT_EQ(TextAt(sandbox->Screen(), 56, 48), ">");
  Picture("sandbox-menu.png");
  // Seven rows, 0 to 6: up from 0 wraps to 6, and the four downs after it go 0, 1, 2, 3, which
  // tests the wrap in both directions and lands on the editor.
  Press(kUpKey);
  game_->Frame();
  EXPECT_EQ(sandbox->Cursor(), 6);
  Press(kDownKey);
  Press(kDownKey);
  Press(kDownKey);
  Press(kDownKey);
  EXPECT_EQ(sandbox->Cursor(), 3);
  Press(kDecideKey);
  ASSERT_EQ(sandbox->CurrentState(), CTestSandbox::kEdit);
  EXPECT_EQ(TextAt(sandbox->Screen(), 180, 16), "[[[SAVE DATA EDIT]]]");

  // Up from row 0: row 27, rows 16 to 27 on screen, the mark on the last line.
  Press(kUpKey);
  game_->Frame();
  EXPECT_EQ(sandbox->Cursor(), 27);
  EXPECT_EQ(sandbox->FirstVisibleRow(), 16);
  // Taken once and read again after the next key, since the sandbox rewrites the lines of this
  // same screen.
  const SandboxScreen& screen = sandbox->Screen();
  // Line n of the window shows row 16 + n at y = 48 + 16 * n: row 17 stands at 64 and row 27, the
  // twelfth line, at 224.
  EXPECT_EQ(TextAt(screen, 32, 48 + 16 * 1), "[sys] GalleryRelease");
  EXPECT_EQ(TextAt(screen, 256, 48 + 16 * 1), "false");
  EXPECT_EQ(TextAt(screen, 32, 48 + 16 * 3), "[ysh] SATAN KILL COUNT");
  EXPECT_EQ(TextAt(screen, 32, 48 + 16 * 10), "[kgt] TackLevel");
  EXPECT_EQ(TextAt(screen, 32, 224), "-");
  EXPECT_EQ(TextAt(screen, 16, 224), ">");
  Picture("sandbox-editor.png");
  // Down from row 27: row 0, rows 0 to 11.
  Press(kDownKey);
  game_->Frame();
  EXPECT_EQ(sandbox->Cursor(), 0);
  EXPECT_EQ(TextAt(screen, 32, 48), "[sys] hard_mode");
  EXPECT_EQ(TextAt(screen, 32, 224), "[sys] knightPlayed");
  EXPECT_EQ(TextAt(screen, 16, 48), ">");
}

TEST_F(SandboxScenes, TheEditorChangesTheLiveBlockAndReleasesTheGalleryOnLeaving) {
  StartGame(false);
  CTestSandbox* sandbox = OpenScene<CTestSandbox>(CTestSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  for (int i = 0; i < 3; ++i) Press(kDownKey);
  Press(kDecideKey);
  ASSERT_EQ(sandbox->CurrentState(), CTestSandbox::kEdit);

  // The editor opens on row 0, so no cursor move is needed before the first change.
  Press(kRightKey);  // hard_mode
  game_->Frame();
  EXPECT_EQ(Save().hard_mode, 1);
  EXPECT_EQ(TextAt(sandbox->Screen(), 256, 48), "true");
  Press(kLeftKey);
  EXPECT_EQ(Save().hard_mode, 0);

  // Held with L, right raises doriPlayed on every frame; without L only once.
  Press(kDownKey);
  Press(kDownKey);
  // The count need not start at 0, so the checks below are relative to it.
  const int played = Save().doriPlayed;
  Hold(kLKey, true);
  Hold(kRightKey, true);
  game_->Frames(5);
  Hold(kRightKey, false);
  Hold(kLKey, false);
  // A frame with the keys up has to pass, or the next hold of the right key would not count as a
  // new press.
  game_->Frame();
  EXPECT_EQ(Save().doriPlayed, played + 5);
  Hold(kRightKey, true);
  game_->Frames(5);
  Hold(kRightKey, false);
  game_->Frame();
  // Five frames with L gave played + 5; five more without L add only one, for played + 6.
  EXPECT_EQ(Save().doriPlayed, played + 6);

  // Row 17 to true, then leave: every gallery entry of the sample list is unlocked.
  for (int row = sandbox->Cursor(); row < 17; ++row) Press(kDownKey);
  ASSERT_EQ(sandbox->Cursor(), 17);
  // All sets are emptied first, so a bit found set later can only come from leaving the editor.
  for (int set = 0; set < GalleryFlags::kSets; ++set) {
    for (uint8_t& byte : GalleryFlags::Bytes(Save(), set)) byte = 0;
  }
  Press(kRightKey);
  EXPECT_EQ(sandbox->GalleryRelease(), 1);
  // Changing row 17 only sets the sandbox's own switch; the unlocking waits for the cancel below.
  EXPECT_FALSE(GalleryFlags::Test(Save(), 0, 0)) << "nothing is unlocked before leaving";
  Press(kCancelKey);
  EXPECT_EQ(sandbox->CurrentState(), CTestSandbox::kMenu);
  int entries = 0;
  for (int c = 0; c < GalleryCategory::kCount; ++c) {
    const GalleryCategory category = GalleryCategory::Of(c);
    // The second bound keeps the test inside the storage: a set of n bytes holds 8 * n flags, and
    // entries past them are not tested.
    for (int bit = 0; bit < category.Count() && bit < 8 * static_cast<int>(GalleryFlags::Bytes(Save(), c).size()); ++bit) {
      EXPECT_TRUE(GalleryFlags::Test(Save(), c, bit)) << c << "/" << bit;
      ++entries;
    }
    // The first bit behind the list must stay clear, which rules out that a whole set is simply
    // filled with ones.
    EXPECT_FALSE(GalleryFlags::Test(Save(), c, category.Count())) << "only the list's entries";
  }
  // Guards against a pass in which the loops above had nothing to check.
  EXPECT_GT(entries, 0) << "the sample list has gallery entries";
}

// The first value column of the hero balance rows doping lists; R steps by
// ten, L repeats the held key, and the loaded table keeps the change.
TEST_F(SandboxScenes, DopingRaisesTheHeroBalanceRowsInTheLoadedTable) {
  StartGame(false);
  CTestSandbox* sandbox = OpenScene<CTestSandbox>(CTestSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  const Global& global = *game_->State();
  // The pointers lead into the loaded table itself, so the changes made by keys can be read
  // through them without fetching the rows again.
  const tagCscvBallance* first = global.GetDoriBallanceRow(CTestSandbox::kDopingRows[0]);
  const tagCscvBallance* last = global.GetDoriBallanceRow(CTestSandbox::kDopingRows[8]);
  ASSERT_NE(first, nullptr) << "the sample table has the doped rows";
  ASSERT_NE(last, nullptr);
  Press(kDecideKey);
  ASSERT_EQ(sandbox->CurrentState(), CTestSandbox::kDoping);
  EXPECT_EQ(TextAt(sandbox->Screen(), 300, 16), "[X] return to debugmenu");
  // A copy, because the value in the row changes with the first key press.
  const float start = first->value[0];
  char line[80];
  // The screen shows at most 32 characters of the name and the value cut to a whole number, so the
  // expected line is built in the same way.
  std::snprintf(line, sizeof line, "%.32s=%d", first->name, static_cast<int>(start));
  EXPECT_EQ(TextAt(sandbox->Screen(), 64, 48), line);

  Press(kRightKey);
  EXPECT_FLOAT_EQ(first->value[0], start + 1.0f);
  Hold('D', true);  // R
  // R is down for two frames before the arrow, so the press that follows is already taken with it:
  // 1 + 10 gives start + 11.
  game_->Frames(2);
  Press(kRightKey);
  Hold('D', false);
  EXPECT_FLOAT_EQ(first->value[0], start + 11.0f);
  Hold(kLKey, true);
  game_->Frames(2);
  Hold(kLeftKey, true);
  // Four frames with L and left held take one each, from start + 11 down to start + 7.
  game_->Frames(4);
  Hold(kLeftKey, false);
  Hold(kLKey, false);
  game_->Frame();
  EXPECT_FLOAT_EQ(first->value[0], start + 7.0f);

  // Up from the first line reaches the ninth, row 13.
  const float lastStart = last->value[0];
  Press(kUpKey);
  EXPECT_EQ(sandbox->Cursor(), 8);
  Press(kRightKey);
  EXPECT_FLOAT_EQ(last->value[0], lastStart + 1.0f);
  Press(kCancelKey);
  EXPECT_EQ(sandbox->CurrentState(), CTestSandbox::kMenu);
  // Going back to the menu does not restore the row.
  EXPECT_FLOAT_EQ(first->value[0], start + 7.0f);
}

TEST_F(SandboxScenes, TheEffectNumberWrapsOverItsRangeAndResetsTheParameters) {
  StartGame(false);
  CTestSandbox* sandbox = OpenScene<CTestSandbox>(CTestSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  // The number is static and outlives the scene and the test, so it is set here and put back to 0
  // at the end.
  CTestSandbox::SetEffectNumber(0);
  Press(kDownKey);
  Press(kDownKey);
  Press(kDecideKey);
  ASSERT_EQ(sandbox->CurrentState(), CTestSandbox::kEffect);
  // The parameter is raised to 2 first, so that its return to 0 shows the reset that comes with a
  // new number.
  Press(kSquareKey);
  Press(kSquareKey);
  EXPECT_EQ(sandbox->ParamA(), 2);
  // Left on 0 with L held.
  Hold(kLKey, true);
  game_->Frames(2);
  Press(kLeftKey);
  Hold(kLKey, false);
  game_->Frame();
  // The range is 0 to 141, 142 numbers in all, and L makes the step ten: 0 - 10 + 142 = 132.
  EXPECT_EQ(CTestSandbox::EffectNumber(), 132);
  EXPECT_EQ(sandbox->ParamA(), 0);
  EXPECT_EQ(TextAt(sandbox->Screen(), 64, 48), "effectID=132");
  struct Case {
    int from;
    int key;
    bool withL;
    int to;
  };
  // Steps of one wrap at the ends, and 135 + 10 = 145 wraps to 145 - 142 = 3; the last case, 40 to
  // 30, stays inside the range.
  const Case cases[] = {
      {141, kRightKey, false, 0}, {0, kLeftKey, false, 141}, {135, kRightKey, true, 3}, {40, kLeftKey, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    CTestSandbox::SetEffectNumber(c.from);
    Press(kSquareKey);
    // Exactly 1, because the number change of the turn before has put the parameter back to 0.
    ASSERT_EQ(sandbox->ParamA(), 1);
    if (c.withL) {
      Hold(kLKey, true);
      game_->Frames(2);
    }
    Press(c.key);
    Hold(kLKey, false);
    EXPECT_EQ(CTestSandbox::EffectNumber(), c.to);
    EXPECT_EQ(sandbox->ParamA(), 0);
    EXPECT_EQ(sandbox->ParamB(), 0);
    // Gives the released L a frame to take effect before the next case, which may need it up.
    game_->Frame();
  }
  // The number is kept for the whole run: leaving and coming back keeps it.
  Press(kCancelKey);
  EXPECT_EQ(sandbox->CurrentState(), CTestSandbox::kMenu);
  // Two downs reach the effect test again, so the menu has come back with its cursor on row 0.
  Press(kDownKey);
  Press(kDownKey);
  Press(kDecideKey);
  ASSERT_EQ(sandbox->CurrentState(), CTestSandbox::kEffect);
  // The last case above left 30.
  EXPECT_EQ(CTestSandbox::EffectNumber(), 30);
  CTestSandbox::SetEffectNumber(0);
}

TEST_F(SandboxScenes, OtherLeavesAnEmptyScreenThatReadsNoKey) {
  StartGame(false);
  CTestSandbox* sandbox = OpenScene<CTestSandbox>(CTestSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  // Up from row 0 wraps to the last row, "(other)".
  Press(kUpKey);
  Press(kDecideKey);
  EXPECT_EQ(sandbox->CurrentState(), CTestSandbox::kOtherIdle);
  // Cancel is among the keys, so this state has no way back to the menu by these keys.
  for (int key : {kCancelKey, kDecideKey, kUpKey, kLeftKey}) Press(key);
  EXPECT_EQ(sandbox->CurrentState(), CTestSandbox::kOtherIdle);
  EXPECT_TRUE(sandbox->Screen().Lines().empty());
}

TEST_F(SandboxScenes, TheSaveAndLoadTestsGoThroughTheSaveFile) {
  StartGame(false);
  CTestSandbox* sandbox = OpenScene<CTestSandbox>(CTestSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  // The name marks the block: finding it in the file proves that the live data was written.
  std::snprintf(Save().doriName, sizeof Save().doriName, "Sandboxed");
  for (int i = 0; i < 4; ++i) Press(kDownKey);
  Press(kDecideKey);
  ASSERT_EQ(sandbox->CurrentState(), CTestSandbox::kSaveTest);
  EXPECT_EQ(TextAt(sandbox->Screen(), 32, 32), "DECIDE : save start");
  // The first decide only opened the test page; this one starts the save, which runs over several
  // frames and ends in the menu.
  Press(kDecideKey);
  ASSERT_TRUE(game_->RunUntil([&] { return sandbox->CurrentState() == CTestSandbox::kMenu; }, 10));
  std::ifstream in(LocalSaveFile(), std::ios::binary);
  const std::vector<uint8_t> written = hgtools::ReadStreamBytes(in);
  // The file holds the bare block and nothing else, so after the size check its bytes can be read
  // as a SaveData.
  ASSERT_EQ(written.size(), SaveData::kSize);
  EXPECT_STREQ(reinterpret_cast<const SaveData*>(written.data())->doriName, "Sandboxed");

  // A stored block replaces the one in play through the load test.
  const std::vector<uint8_t> stored = hgtools::SealedSaveBlock([](SaveData& data) {
    std::snprintf(data.doriName, sizeof data.doriName, "Stored");
  });
  // The temporary stream closes at the end of this statement, so the whole block is on disk before
  // the load test reads it.
  std::ofstream(LocalSaveFile(), std::ios::binary)
      .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
  while (sandbox->Cursor() != 5) Press(kDownKey);
  Press(kDecideKey);
  ASSERT_EQ(sandbox->CurrentState(), CTestSandbox::kLoadTest);
  Press(kDecideKey);
  ASSERT_TRUE(game_->RunUntil([&] { return sandbox->CurrentState() == CTestSandbox::kMenu; }, 10));
  EXPECT_STREQ(Save().doriName, "Stored");
  EXPECT_FALSE(game_->State()->IsSaveJobBusy());
}

// The item bits the sample item table gives: what the unit tests show the
// count to be, taken from the sample data.
std::vector<int> SampleItemBits() {
  CCscvTable items;
  allopensave::LoadItemTable(items);
  std::vector<int> bits;
  for (int32_t id : allopensave::CountedItemIds(items)) {
    // Item id 5, for example, gives bit 205. Negative ids and those whose bit would reach
    // FlagSet::kFlags are left out, so the reference never pokes a bit beyond the set.
    if (id >= 0 && id + 200 < FlagSet::kFlags) bits.push_back(id + 200);
  }
  return bits;
}

TEST_F(SandboxScenes, AllOpenWritesTheReferenceBlockAndOpensTheSaveDialog) {
  StartGame(false);
  CTamvelSandbox* sandbox = OpenScene<CTamvelSandbox>(CTamvelSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  EXPECT_EQ(TextAt(sandbox->Screen(), 64, 64), "All Open Save Data");
  // Six rows: up from 0 wraps to 5, and the two downs lead over 0 to row 1, the all-open save.
  Press(kUpKey);
  EXPECT_EQ(sandbox->Cursor(), 5);
  Press(kDownKey);
  Press(kDownKey);
  // Copied before the decide, as the reference is this start block with the all-open values poked
  // in.
  const Block before = BytesOf(Save());
  const std::vector<int> itemBits = SampleItemBits();
  EXPECT_FALSE(itemBits.empty()) << "the sample item table has equipment";
  // The frame of the decide writes the block; the dialog, which adds the
  // save's description, starts on the next.
  Hold(kDecideKey, true);
  game_->Frame();
  Hold(kDecideKey, false);
  // After this one frame only the state has changed and the block still equals the earlier one but
  // for the play time; the next frame writes it and ends in kWaitDialog.
  EXPECT_EQ(sandbox->CurrentState(), CTamvelSandbox::kAllOpen);
  EXPECT_TRUE(SameBlock(WithPlayTime(before), BytesOf(Save())));
  game_->Frame();
  EXPECT_TRUE(SameBlock(WithPlayTime(AllOpenReference(before, itemBits)), BytesOf(Save())));
  EXPECT_EQ(sandbox->CurrentState(), CTamvelSandbox::kWaitDialog);
  game_->Frame();
  EXPECT_EQ(game_->Layers()[3].currentSceneId, CTamvelSandbox::kSaveDialogScene);
  // The dialog's questions answered until it closes; then the menu returns.
  for (int frame = 0; frame < 2000 && game_->Layers()[3].currentSceneId == CTamvelSandbox::kSaveDialogScene; ++frame) {
    // The key is down in one frame out of ten, so each question gets a fresh press; the bound of
    // 2000 frames stops a dialog that never closes.
    Hold(kDecideKey, frame % 10 == 0);
    game_->Frame();
  }
  Hold(kDecideKey, false);
  // Tells a closed dialog from a loop that ended because its frames ran out.
  EXPECT_NE(game_->Layers()[3].currentSceneId, CTamvelSandbox::kSaveDialogScene);
  ASSERT_TRUE(game_->RunUntil([&] { return sandbox->CurrentState() == CTamvelSandbox::kMenu; }, 5));
  SaveData cloud;
  // Zeroed first, so the values checked below can only come from the stored file.
  cloud.Zero();
  ASSERT_EQ(compat::steam::SteamRemoteStorage()->FileRead(FileMenuBase::kCloudFileName, cloud.Bytes(), SaveData::kSize),
            static_cast<int32_t>(SaveData::kSize));
  EXPECT_EQ(cloud.doriTarnOpen, 1);
  EXPECT_EQ(cloud.MusicPlayerOpen, 1);
  EXPECT_EQ(cloud.resultCounter, 108);
}

TEST_F(SandboxScenes, TheVariantsLeaveTheirOpeningsClosed) {
  StartGame(false);
  CTamvelSandbox* sandbox = OpenScene<CTamvelSandbox>(CTamvelSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  struct Case {
    int row;
    uint8_t tarnOpen;
    uint8_t musicOpen;
  };
  const Case cases[] = {{3, 0, 0}, {4, 1, 0}, {5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    while (sandbox->Cursor() != c.row) Press(kDownKey);
    Press(kDecideKey);
    // The case before row 5 leaves doriTarnOpen at 1, so the 0 expected there shows that the
    // variant writes the closed value and does not merely skip it.
    EXPECT_EQ(Save().doriTarnOpen, c.tarnOpen);
    EXPECT_EQ(Save().MusicPlayerOpen, c.musicOpen);
    // Shows that the rest of the opening did take place.
    EXPECT_EQ(Save().knightClearCnt, 1);
    // Closed without answering: the sandbox goes back to its menu.
    game_->Frame();
    game_->State()->seqManager->Layer(3).SetNextSeq(0, kSceneEmpty, "");
    ASSERT_TRUE(game_->RunUntil([&] { return sandbox->CurrentState() == CTamvelSandbox::kMenu; }, 5));
  }
}

TEST_F(SandboxScenes, TheMusicPlayerTestHoldsTheKeysUntilCancel) {
  StartGame(false);
  CTamvelSandbox* sandbox = OpenScene<CTamvelSandbox>(CTamvelSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  game_->Frames(CTamvelSandbox::kFadeFrames + 1);  // the player reads no key while the fade in runs
  Press(kDecideKey);
  EXPECT_EQ(sandbox->CurrentState(), CTamvelSandbox::kMusicRunning);
  // The sandbox's own keys are the player's now.
  Press(kDownKey);
  Press(kDecideKey);
  // With the player on, neither key reaches the sandbox's menu: the state stays and the cursor is
  // still on row 0.
  EXPECT_EQ(sandbox->CurrentState(), CTamvelSandbox::kMusicRunning);
  EXPECT_EQ(sandbox->Cursor(), 0);
  EXPECT_EQ(CWin32Input::Instance().OwnerMask(), 0x10000000u);
  EXPECT_EQ(game_->State()->musicPlayerDraw, 1);
  Press(kCancelKey);
  game_->Frame();
  EXPECT_EQ(sandbox->CurrentState(), CTamvelSandbox::kMenu);
  EXPECT_EQ(CWin32Input::Instance().OwnerMask(), 0u);
  EXPECT_EQ(game_->State()->musicPlayerDraw, 0);
  // Left while on, the scene gives the keys back.
  Press(kDecideKey);
  ASSERT_EQ(CWin32Input::Instance().OwnerMask(), 0x10000000u);
  // The scene is replaced without a cancel, so giving up the key ownership must also happen when
  // it ends; otherwise the mask would stay set after it.
  game_->State()->seqManager->Layer(kSceneLayer).SetNextSeq(0, kSceneEmpty, "");
  game_->Frames(2);
  EXPECT_EQ(CWin32Input::Instance().OwnerMask(), 0u);
}

TEST_F(SandboxScenes, TheTextTestLaysOutItsSlotsAndDrawsThePage) {
  StartGame(true);
  CTamvelSandbox* sandbox = OpenScene<CTamvelSandbox>(CTamvelSandbox::kSceneId);
  ASSERT_NE(sandbox, nullptr);
  game_->Frames(16);  // the fade in
  Picture("tamvel-menu.png");
  // Two downs from row 0 reach the text test.
  Press(kDownKey);
  Press(kDownKey);
  Press(kDecideKey);
  game_->Frames(20);
  EXPECT_EQ(sandbox->CurrentState(), CTamvelSandbox::kTextShown);
  const CFontDevice& font = *game_->State()->fontDevice;
  // A glyph count above 0 means that the slot has been laid out; the wording is left open, while
  // the number slot must have exactly ten glyphs.
  for (int slot = 1; slot <= 5; ++slot) EXPECT_GT(font.Slot(slot).glyphCount, 0) << slot;
  EXPECT_EQ(font.Slot(CTamvelSandbox::kNumberSlot).glyphCount, 10);
  EXPECT_GT(font.Slot(CTamvelSandbox::kCounterSlot).glyphCount, 0);
  Picture("tamvel-text.png");
  Press(kCancelKey);
  game_->Frame();
  EXPECT_EQ(sandbox->CurrentState(), CTamvelSandbox::kMenu);
}

}  // namespace sandboxscenestest
