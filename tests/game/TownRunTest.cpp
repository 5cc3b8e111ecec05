// The town of the running game by keys: a save at the board reaches the cloud save (the dialog answered, the town waiting meanwhile, a restart on the same storage loading it), and the board's message log is drawn below the HUD.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/input/VirtualKeys.h"
#include "compat/steam/SteamApi.h"
#include "frontend/WarningMessage.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/ui/system/SystemMenu.h"
#include "steam/FileMenuBase.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/StoredPicture.h"

namespace {


class TownRun : public heroquestrun::HeroQuestRunTest {
 protected:
  // The Steam storage, and a game folder of its own for the local save file:
  // the sample data linked in, an empty save folder beside it.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-townsave-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "storage");
    hgtest::LinkSampleGameFolder(GameFolder());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path GameFolder() const { return root_ / "game"; }
  std::filesystem::path LocalSaveFile() const { return GameFolder() / "SaveData" / "YUSHAQX.BIN"; }

  // A returning player's game on the test's own storage; the sample save is
  // stored there only for the first run.
  hgtest::HeadlessOptions Storage(bool withSampleSave) const {
    hgtest::HeadlessOptions options = Options(withSampleSave);
    options.steam.storageRoot = (root_ / "storage").string();
    options.dataFolder = GameFolder();
    return options;
  }

  static SaveData CloudBlock() {
    SaveData block;
    block.Zero();
    const int32_t read =
        compat::steam::SteamRemoteStorage()->FileRead(FileMenuBase::kCloudFileName, block.Bytes(), SaveData::kSize);
    EXPECT_EQ(read, SaveData::kSize);
    return block;
  }

  // From the field's start, right into the town and along its street to the
  // board, whose first entry saves and second opens the message log.
  static testing::AssertionResult WalkToTheBoard(hgtest::HeadlessGame& game) {
    auto town = [&] { return dynamic_cast<CDoriTown*>(game.State()->seqManager->SceneOf(2)); };
    if (!RunPressing(game, [&] { return town() != nullptr; }, 3000, 30, {compat::input::kVkRight})) {
      return testing::AssertionFailure() << "the field's town tile leads into the town";
    }
    const bool reached = game.RunUntil([&] {
      game.Input().SetKey(compat::input::kVkRight, true);
      return town() != nullptr && town()->View(0).kind == CDoriTown::kEntrySave;
    }, 900);
    game.Input().SetKey(compat::input::kVkRight, false);
    if (!reached) return testing::AssertionFailure() << "the board stands on the street";
    game.Frames(2);
    return testing::AssertionSuccess();
  }

  std::filesystem::path root_;
};

TEST_F(TownRun, ASaveAtTheTownsBoardIsLoadedByTheTitleOfTheNextStart) {
  const std::vector<uint8_t> sample = hgtest::SampleSave(hgtest::SampleSaveKind::Returning);
  SaveData original;
  std::memcpy(original.Bytes(), sample.data(), SaveData::kSize);
  uint64_t savedFrames = 0;
  {
    hgtest::HeadlessGame game(Storage(true));
    std::unique_ptr<hgtest::SceneRecorder> recorder;
    ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
    auto town = [&] { return dynamic_cast<CDoriTown*>(game.State()->seqManager->SceneOf(2)); };
    ASSERT_TRUE(WalkToTheBoard(game));
    ASSERT_EQ(town()->View(0).kind, CDoriTown::kEntrySave);

    const int saveKey = KeyTable()[CDoriTown::kEntryKeys[0]].key;
    CDoriZemra& root = *FindRoot();
    // Saves at the board, answering each page of the dialog with the key of
    // that logical key while the town waits; the pages answered.
    const auto saveAnswering = [&](int logicalKey) {
      const int key = KeyTable()[logicalKey].key;
      game.PressKey(saveKey);
      game.Frame();
      EXPECT_EQ(town()->TownState(), CDoriTown::kSaving);
      EXPECT_EQ(root.QuestTimer().running, 0) << "the quest time stands while the dialog runs";
      int pages = 0;
      bool held = false;
      for (int frame = 0; frame < 3000 && town()->TownState() == CDoriTown::kSaving; ++frame) {
        auto* box = dynamic_cast<WarningMessage*>(game.State()->seqManager->SceneOf(WarningMessage::kLayer));
        const bool open = box != nullptr && box->CurrentState() == WarningMessage::kOpen;
        held = open && !held;
        if (held) ++pages;
        game.Input().SetKey(key, held);
        game.Frame();
      }
      game.Input().SetKey(key, false);
      return pages;
    };

    // Cancel on the question before the overwrite: nothing is written.
    EXPECT_GE(saveAnswering(6), 1);
    ASSERT_EQ(town()->TownState(), CDoriTown::kMain) << "the town goes on once the dialog has closed";
    EXPECT_EQ(CloudBlock().playFrames, original.playFrames) << "the cloud save is as it was";

    // Decide on each page: the question, then the saved page. Decide is also
    // the board's second entry, which the waiting town must not take.
    EXPECT_GE(saveAnswering(5), 2);
    ASSERT_EQ(town()->TownState(), CDoriTown::kMain);
    EXPECT_FALSE(town()->SaveFailed());
    EXPECT_FALSE(IsSaveMenuOpen());
    EXPECT_EQ(root.State().questState, CDoriZemra::kQuestPlaying) << "decide on the pages opened no pause menu";
    EXPECT_EQ(game.LogCount("the save could not be written"), 0u);

    const SaveData cloud = CloudBlock();
    savedFrames = cloud.playFrames;
    EXPECT_GT(savedFrames, original.playFrames) << "the cloud file holds the block of this run";
    EXPECT_EQ(std::memcmp(cloud.doriName, original.doriName, sizeof cloud.doriName), 0);
    // The local save file is still written, each time the board saves.
    EXPECT_EQ(std::filesystem::file_size(LocalSaveFile()), static_cast<uintmax_t>(SaveData::kSize));
    recorder.reset();
    game.Shutdown();
  }

  // A new start on the same storage: the title loads the town's save.
  hgtest::HeadlessGame again(Storage(false));
  ASSERT_TRUE(again.Start());
  ASSERT_TRUE(LoadCloudSave(again));
  const SaveData& loaded = *again.SaveBlock();
  EXPECT_GE(loaded.playFrames, savedFrames);
  EXPECT_LT(loaded.playFrames, savedFrames + 60) << "the progress is the town's save, not the sample's";
  EXPECT_EQ(std::memcmp(loaded.doriName, original.doriName, sizeof loaded.doriName), 0);
  EXPECT_EQ(again.LogCount("refused"), 0u);
}

// The log page dims the street and lists the log under the HUD, which stays
// drawn over it: its first line begins below the item in hand.
TEST_F(TownRun, TheBoardsMessageLogBeginsBelowTheHud) {
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::OpenGL));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
  auto town = [&] { return dynamic_cast<CDoriTown*>(game.State()->seqManager->SceneOf(2)); };
  ASSERT_TRUE(WalkToTheBoard(game));
  // A log longer than the page, so that it reaches the page's top.
  for (int line = 0; line < 12; ++line) FindRoot()->AddMessage(line % 2 == 0 ? "A line of the log" : "Another line", 1);
  game.PressKey(KeyTable()[CDoriTown::kEntryKeys[1]].key);
  ASSERT_TRUE(game.RunUntil([&] { return town()->TownState() == CDoriTown::kLogView; }, 30));
  game.Frames(20);
  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  hgtest::ExpectNearStoredPicture(picture, "tests/data/town_message_log.png", 20000);
  game.PressKey('X');
  ASSERT_TRUE(game.RunUntil([&] { return town()->TownState() == CDoriTown::kMain; }, 60)) << "cancel closes the page";
  recorder.reset();
}

}  // namespace
