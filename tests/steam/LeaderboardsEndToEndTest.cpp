// The whole game on the sample data and the stand-in's sample accounts: the title's first save, the start menu's leaderboards row, stage 0's friends page as stored, and the way out when the user is logged off.
#include <gtest/gtest.h>

#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/FileRead.h"
#include "frontend/CStartMenu.h"
#include "frontend/CTitle.h"
#include "frontend/WarningMessage.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/save/SaveHeader.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "steam/CLeaderboards.h"
#include "steam/FileMenuBase.h"
#include "steam/FriendsLbWorkerSingleMode.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"

namespace {

// Plays one continuous run of the headless game, from the title through the first save and the
// start menu to the leaderboards and back. Each step relies on the state the previous one left, so
// the order is fixed and a failed ASSERT ends the run. Waiting means running frames until a
// condition on the layers or scenes holds, with a frame limit that turns a hang into a failure.
constexpr const char* kBoardsPicture = "tests/data/leaderboards_stage0.png";
// The sample account whose friends have rows on stage 0's boards.
constexpr uint32_t kSampleAccount = 1;
constexpr int kDispatcherScene = 99;
// Used twice: the save dispatcher runs here first, the leaderboards screen later, so checks on
// this layer also name the scene id.
constexpr int kTitleDialogLayer = 3;
using testkeys::kDecideKey;
using testkeys::kDownKey;
constexpr int kMaxRunFrames = 3000;

class LeaderboardsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override { compat::SetOverlappedMode(compat::OverlappedMode::Synchronous); }

  // The game goes first, so that it is torn down while reads are still synchronous.
  void TearDown() override {
    game_.reset();
    compat::SetOverlappedMode(previousReads_);
  }

  CSeqSkeleton* SceneOf(int layer) const { return game_->State()->seqManager->SceneOf(layer); }

  void Press(int key) { game_->PressKey(key); }

  template <class Condition>
  bool RunUntil(Condition condition, int maxFrames = kMaxRunFrames) {
    return game_->RunUntil(condition, maxFrames);
  }

  // Answers every message box the dialog shows with decide until the layer no longer runs it.
  bool FollowDialog(int layer, int sceneId) {
    for (int frame = 0; frame < kMaxRunFrames && scenes::LayerHolds(layer, sceneId); ++frame) {
      // The cast gives null for an empty layer or another scene, and then no key is pressed.
      auto* box = dynamic_cast<WarningMessage*>(SceneOf(WarningMessage::kLayer));
      const bool press = box != nullptr && box->CurrentState() == WarningMessage::kOpen && box->AllowsDecide();
      game_->Input().SetKey(kDecideKey, press);
      game_->Frame();
      // Released after every frame, so that the next box sees a new press and not a held key.
      game_->Input().SetKey(kDecideKey, false);
    }
    // Asks the layer again, so running out of frames returns false.
    return !scenes::LayerHolds(layer, sceneId);
  }

  std::unique_ptr<hgtest::HeadlessGame> game_;
  // Read when the fixture is constructed, before SetUp changes the mode.
  compat::OverlappedMode previousReads_ = compat::GetOverlappedMode();
};

TEST_F(LeaderboardsEndToEndTest, TheStartMenuOpensStageZerosFriendsPageAndLoggingOffClosesIt) {
  hgtest::HeadlessOptions options{.renderer = compat::d3d9::RendererKind::OpenGL};
  options.sampleSteamData = true;
  options.steam.accountId = kSampleAccount;
  game_ = std::make_unique<hgtest::HeadlessGame>(options);
  ASSERT_TRUE(game_->Start());

  // The title: decide opens the save dispatcher, which makes the first cloud save.
  auto title = [&] { return dynamic_cast<CTitle*>(SceneOf(2)); };
  // The lambda looks the scene up anew each frame, so no pointer outlives a scene change.
  ASSERT_TRUE(RunUntil([&] { return title() != nullptr && title()->CurrentState() == CTitle::kKeyWait; }));
  for (int frame = 0; frame < 200 && !scenes::LayerHolds(kTitleDialogLayer, kDispatcherScene); ++frame) {
    // Down on frames 0, 20, 40 and so on, one frame each, which gives at most ten presses in 200
    // frames.
    game_->Input().SetKey(kDecideKey, frame % 20 == 0);
    game_->Frame();
  }
  // The loop can end right after a frame with the key down.
  game_->Input().SetKey(kDecideKey, false);
  ASSERT_TRUE(scenes::LayerHolds(kTitleDialogLayer, kDispatcherScene));
  ASSERT_TRUE(FollowDialog(kTitleDialogLayer, kDispatcherScene));
  // The 16 spare bytes expose a file that is too long: one 4 bytes over reads as kSize + 4 and
  // fails the size check, where an exact buffer would cut it to kSize and pass.
  std::vector<uint8_t> cloud(SaveData::kSize + 16);
  cloud.resize(static_cast<size_t>(compat::steam::SteamRemoteStorage()->FileRead(
      FileMenuBase::kCloudFileName, cloud.data(), static_cast<int32_t>(cloud.size()))));
  ASSERT_EQ(cloud.size(), SaveData::kSize);
  EXPECT_EQ(SaveHeader::Check(cloud.data(), SaveData::kSize, SaveData::kSize), kSaveValid);

  // The start menu's leaderboards row.
  auto menu = [&] { return dynamic_cast<CStartMenu*>(SceneOf(2)); };
  ASSERT_TRUE(RunUntil([&] { return menu() != nullptr && menu()->state == CStartMenu::kChoosing; }));
  // A press that leaves the cursor in place fails the assertion, so a stuck menu cannot loop
  // forever.
  while (menu()->cursor != CStartMenu::kLeaderboards) {
    const int before = menu()->cursor;
    Press(kDownKey);
    ASSERT_NE(menu()->cursor, before);
  }
  Press(kDecideKey);
  ASSERT_TRUE(RunUntil([&] { return scenes::LayerHolds(kTitleDialogLayer, CLeaderboards::kSceneId); }, 10));
  auto* screen = dynamic_cast<CLeaderboards*>(SceneOf(kTitleDialogLayer));
  ASSERT_NE(screen, nullptr);
  auto* page = dynamic_cast<FriendsLbWorkerSingleMode*>(screen->Worker());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetBoardId(), 0);
  ASSERT_TRUE(RunUntil([&] { return page->GetPhase() == ILbWorker::kBrowsing; }, 120));
  EXPECT_FALSE(page->IsEmpty()) << "the sample account's friends have stage 0 times";
  game_->Frames(2);
  compat::image::Image picture;
  ASSERT_TRUE(game_->PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  hgtest::ExpectNearStoredPicture(picture, kBoardsPicture, 20000);

  // Logged off: the notice, then the screen closes and the menu chooses again.
  compat::steam::standin::SetLoggedOn(false);
  // Taken with no frame run since the log-off, so the difference below covers the whole wait.
  const uint32_t loggedOff = game_->Clock().Now();
  ASSERT_TRUE(RunUntil([&] { return scenes::LayerHolds(WarningMessage::kLayer, WarningMessage::kSceneId); }, 200));
  // The frame limit above catches a notice that comes too late, this one a notice that comes too
  // early.
  EXPECT_GE(game_->Clock().Now() - loggedOff, CLeaderboards::kLoggedOffLimitMs);
  EXPECT_EQ(game_->Layers()[WarningMessage::kLayer].requestInt, CLeaderboards::kLoggedOffPage);
  // The notice has to be dismissed first, as the screen stays open behind it.
  ASSERT_TRUE(FollowDialog(WarningMessage::kLayer, WarningMessage::kSceneId));
  ASSERT_TRUE(RunUntil([&] { return !scenes::LayerHolds(kTitleDialogLayer, CLeaderboards::kSceneId); }, 30));
  ASSERT_TRUE(RunUntil([&] { return menu() != nullptr && menu()->state == CStartMenu::kChoosing; }, 30));
  EXPECT_EQ(game_->LogCount("refused"), 0u);
}

}  // namespace
