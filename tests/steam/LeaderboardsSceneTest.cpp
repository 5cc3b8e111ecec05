// The leaderboards screen in the running game: the first page by board id, opening and closing, the status it shows, the logged-off watch and the hero mode's hard boards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "compat/steam/SteamApi.h"
#include "compat/win32/FileRead.h"
#include "frontend/CTitle.h"
#include "frontend/WarningMessage.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/RichPresence.h"
#include "steam/CLeaderboards.h"
#include "steam/FriendsLbWorkerMultiMode.h"
#include "steam/FriendsLbWorkerRankedVictory.h"
#include "steam/FriendsLbWorkerSingleMode.h"
#include "steam/LeaderboardsHeroPort.h"
#include "steam/RichPresenceStatus.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/steam/LeaderboardFixture.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/QuestEntry.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/MapSettingWriter.h"
#include "world/chars/DoriPorts.h"

namespace {

using steamtest::SeededBoards;

using testkeys::kCancelKey;
using testkeys::kDecideKey;
constexpr int kScreenLayer = CLeaderboards::kLayer;

// A stage list of the given ids, each named "#<id>", loaded from the table's own list.
void LoadStageList(CCscvTable& table, const std::vector<int32_t>& ids) {
  hgtools::MapSettingWriter writer;
  for (int32_t id : ids) writer.Add(id, std::string("#").append(std::to_string(id)), 0);
  hgtools::ContainerWriter list;
  list.Add("mapsetting", "", writer.Bytes());
  table.Storage().Assign(list.Bytes());
  LoadMapSettings(table);
}

std::string Title(const CCscvTable* table, int selector) {
  const char* title = CLeaderboards::FindBoardTitle(table, selector);
  return title != nullptr ? title : "(none)";
}

TEST(LeaderboardTitles, AreSoughtWithinTheStageList) {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id <= 60; ++id) ids.push_back(id);
  ids.insert(ids.end(), {100, 101});
  for (int32_t id = 150; id <= 159; ++id) ids.push_back(id);
  CCscvTable full;
  LoadStageList(full, ids);
  struct Case {
    int selector;
    const char* title;
  };
  for (const Case c : {Case{0, "#0"}, Case{5, "#5"}, Case{60, "#60"}, Case{61, "#100"}, Case{62, "#101"},
                       Case{63, "#150"}, Case{72, "#159"}, Case{73, "(none)"}, Case{-1, "(none)"}}) {
    EXPECT_EQ(Title(&full, c.selector), c.title) << c.selector;
  }

  // A short list ends the walk at its end: no title, nothing read past it.
  CCscvTable stagesOnly;
  LoadStageList(stagesOnly, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  for (const Case c : {Case{5, "#5"}, Case{40, "(none)"}, Case{61, "(none)"}, Case{63, "(none)"}, Case{72, "(none)"}}) {
    EXPECT_EQ(Title(&stagesOnly, c.selector), c.title) << c.selector;
  }
  // A stage missing before the courses is named as the walk finds it: course 101 ends it.
  CCscvTable withCourse;
  LoadStageList(withCourse, {0, 1, 2, 101});
  EXPECT_EQ(Title(&withCourse, 40), "#101");
  CCscvTable empty;
  EXPECT_EQ(Title(&empty, 5), "(none)");
  EXPECT_EQ(Title(nullptr, 5), "(none)");
}

// Stands in for the hero mode's world-map stage select.
class StageSelectStandIn final : public CSeqSkeleton {};

class LeaderboardsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-boards-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    SeededBoards::Write(root_);
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
    hgtest::HeadlessOptions options;
    options.pixels = false;
    options.steam.storageRoot = root_.string();
    options.steam.accountId = SeededBoards::kMe;
    game_ = std::make_unique<hgtest::HeadlessGame>(options);
    ASSERT_TRUE(game_->Start());
    // The boot sequence empties the upper layers as it goes: the screen is
    // opened over the title once it waits for a key.
    auto title = [&] { return dynamic_cast<CTitle*>(game_->State()->seqManager->SceneOf(2)); };
    for (int frame = 0; frame < 3000 && !(title() != nullptr && title()->CurrentState() == CTitle::kKeyWait); ++frame) {
      ASSERT_TRUE(game_->Frame());
    }
    ASSERT_NE(title(), nullptr);
  }

  void TearDown() override {
    game_.reset();
    compat::SetOverlappedMode(previousReads_);
    leaderboards::SetStageSelectPanelQuery(nullptr);
    std::filesystem::remove_all(root_);
  }

  CLeaderboards* Screen() const {
    return dynamic_cast<CLeaderboards*>(game_->State()->seqManager->SceneOf(kScreenLayer));
  }
  int LayerScene(int layer) const { return game_->Layers()[layer].currentSceneId; }

  // Requests the screen and runs the frame that makes it.
  CLeaderboards* Open(int boardId) {
    scenes::RequestScene(kScreenLayer, CLeaderboards::kSceneId, boardId);
    game_->Frame();
    return Screen();
  }

  // Runs frames until the screen is running (at most 30).
  void RunUntilRunning() {
    for (int frame = 0; frame < 30 && Screen() != nullptr && Screen()->CurrentState() != CLeaderboards::kRunning;
         ++frame) {
      game_->Frame();
    }
    ASSERT_NE(Screen(), nullptr);
    ASSERT_EQ(Screen()->CurrentState(), CLeaderboards::kRunning);
  }

  void Press(int key) {
    game_->Input().SetKey(key, true);
    game_->Frame();
    game_->Input().SetKey(key, false);
  }

  std::string Status() const {
    const compat::steam::ISteamUser* user = compat::steam::SteamUser();
    return compat::steam::SteamFriends()->GetFriendRichPresence(user->GetSteamID(), kPresenceKey);
  }

  // Runs frames while logged off for at least ms of virtual time.
  void StayLoggedOff(uint32_t ms) {
    compat::steam::standin::SetLoggedOn(false);
    const uint32_t start = game_->Clock().Now();
    while (game_->Clock().Now() - start < ms && LayerScene(WarningMessage::kLayer) != WarningMessage::kSceneId) {
      game_->Frame();
    }
  }

  std::filesystem::path root_;
  std::unique_ptr<hgtest::HeadlessGame> game_;
  // Packs arrive in the frame they are asked for, so frame counts do not depend on the machine.
  compat::OverlappedMode previousReads_ = compat::GetOverlappedMode();
};

TEST_F(LeaderboardsSceneTest, TheBoardIdPicksTheFirstFriendsPage) {
  enum Page { kStage, kVersus, kRanked };
  struct Case {
    int boardId;
    Page page;
    int32_t shownBoard;
  };
  // A negative id is a stage below 0, whose page hands over to the ranked victories.
  const Case cases[] = {
      {0, kStage, 0},     {5, kStage, 5},      {60, kStage, 60},    {100, kStage, 100},
      {101, kStage, 101}, {155, kVersus, 155}, {150, kVersus, 150}, {1000, kStage, 0},
      {1001, kStage, 0},  {75, kStage, 0},     {-7, kRanked, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boardId);
    CLeaderboards* screen = Open(c.boardId);
    ASSERT_NE(screen, nullptr);
    ILbWorker* worker = screen->Worker();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(dynamic_cast<FriendsLbWorkerSingleMode*>(worker) != nullptr, c.page == kStage);
    EXPECT_EQ(dynamic_cast<FriendsLbWorkerMultiMode*>(worker) != nullptr, c.page == kVersus);
    EXPECT_EQ(dynamic_cast<FriendsLbWorkerRankedVictory*>(worker) != nullptr, c.page == kRanked);
    EXPECT_EQ(screen->PendingWorker(), nullptr);
    EXPECT_EQ(worker->GetBoardId(), c.shownBoard);
    EXPECT_EQ(worker->GetHard(), 0) << "outside the hero mode the normal boards come first";
    scenes::EmptyLayer(kScreenLayer);
    game_->Frame();
  }
}

TEST_F(LeaderboardsSceneTest, OpensAndClosesInEightFramesAndPutsTheStatusBack) {
  char rankings[kPresenceBufferSize];
  GetPresenceText(kPresenceRankings, rankings);
  SetPresenceByRow(kPresenceModeSelect, 0, game_->State()->presenceText);
  const std::string before = Status();

  CLeaderboards* screen = Open(5);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Status(), rankings);
  // The window grows an eighth a frame; the worker waits meanwhile.
  int steps = screen->WindowStep();
  for (int frame = 0; screen->CurrentState() == CLeaderboards::kOpening && frame < 20; ++frame) {
    EXPECT_EQ(screen->WindowStep(), steps);
    EXPECT_EQ(screen->Worker()->GetPhase(), ILbWorker::kLoading);
    game_->Frame();
    steps = std::min(steps + 1, CLeaderboards::kWindowSteps);
  }
  EXPECT_EQ(screen->WindowStep(), CLeaderboards::kWindowSteps);
  ASSERT_EQ(screen->CurrentState(), CLeaderboards::kRunning);

  // The rows arrive; X at the panel level leaves, and the window shrinks in eight frames.
  game_->Frames(4);
  EXPECT_EQ(screen->Worker()->GetPhase(), ILbWorker::kBrowsing);
  Press(kCancelKey);
  for (int frame = 0; frame < 4 && screen->CurrentState() == CLeaderboards::kRunning; ++frame) game_->Frame();
  ASSERT_EQ(screen->CurrentState(), CLeaderboards::kClosing);
  EXPECT_EQ(screen->Worker(), nullptr);
  int closingFrames = 0;
  while (screen->CurrentState() == CLeaderboards::kClosing && closingFrames < 20) {
    game_->Frame();
    ++closingFrames;
  }
  EXPECT_EQ(closingFrames, CLeaderboards::kWindowSteps + 1) << "eight steps down, then finished";
  EXPECT_TRUE(screen->IsFinished());
  game_->Frame();
  EXPECT_EQ(LayerScene(kScreenLayer), kSceneEmpty);
  EXPECT_EQ(Status(), before);
  EXPECT_EQ(std::string(game_->State()->presenceText), before);
}

TEST_F(LeaderboardsSceneTest, ABriefLogOffDoesNothing) {
  Open(5);
  RunUntilRunning();
  StayLoggedOff(900);
  compat::steam::standin::SetLoggedOn(true);
  game_->Frames(120);
  EXPECT_NE(LayerScene(WarningMessage::kLayer), WarningMessage::kSceneId);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_NE(Screen()->Worker(), nullptr);
  // The watch starts again from the next logged-off frame.
  StayLoggedOff(900);
  EXPECT_NE(LayerScene(WarningMessage::kLayer), WarningMessage::kSceneId);
}

TEST_F(LeaderboardsSceneTest, StayingLoggedOffShowsTheNoticeAndClosesOnceItIsDismissed) {
  Open(5);
  RunUntilRunning();
  const uint32_t start = game_->Clock().Now();
  StayLoggedOff(5000);
  EXPECT_GE(game_->Clock().Now() - start, CLeaderboards::kLoggedOffLimitMs);
  ASSERT_EQ(LayerScene(WarningMessage::kLayer), WarningMessage::kSceneId);
  EXPECT_EQ(game_->Layers()[WarningMessage::kLayer].requestInt, CLeaderboards::kLoggedOffPage);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->Worker(), nullptr);
  // The screen waits for the notice.
  game_->Frames(60);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->CurrentState(), CLeaderboards::kRunning);
  for (int frame = 0; frame < 120 && LayerScene(WarningMessage::kLayer) == WarningMessage::kSceneId; ++frame) {
    game_->Input().SetKey(kDecideKey, frame % 10 == 0);
    game_->Frame();
  }
  game_->Input().SetKey(kDecideKey, false);
  ASSERT_NE(LayerScene(WarningMessage::kLayer), WarningMessage::kSceneId);
  game_->Frames(CLeaderboards::kWindowSteps + 3);
  EXPECT_EQ(LayerScene(kScreenLayer), kSceneEmpty);
}

TEST_F(LeaderboardsSceneTest, InTheHeroModeTheHardBoardsComeFirstAndTheStageSelectPicksTheNotice) {
  struct Forget {
    ~Forget() { UnregisterSceneClass(CLeaderboards::kWorldMapSceneId); }
  } forget;
  ASSERT_TRUE(RegisterSceneClass<StageSelectStandIn>(CLeaderboards::kWorldMapSceneId));
  game_->State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  game_->Frame();
  ASSERT_NE(DoriQuestRoot::Find(), nullptr);
  // A new save's root asks for the naming first; the stand-in takes its place.
  ASSERT_TRUE(hgtest::RunUntilQuestEntered(*game_));
  game_->State()->seqManager->Layer(2).SetNextSeq(0, CLeaderboards::kWorldMapSceneId, "");
  game_->Frame();
  ASSERT_EQ(LayerScene(2), CLeaderboards::kWorldMapSceneId);
  SaveData& save = game_->State()->Progress();
  save.hard_mode = 1;
  save.doriTarnOpen = 1;

  struct Case {
    int32_t panelState;
    int page;
  };
  for (const Case c : {Case{1, CLeaderboards::kStageSelectPanelPage}, Case{3, CLeaderboards::kStageSelectOtherPage},
                       Case{leaderboards::kNoPanelState, CLeaderboards::kStageSelectOtherPage}}) {
    SCOPED_TRACE(c.panelState);
    static int32_t panelState;
    panelState = c.panelState;
    leaderboards::SetStageSelectPanelQuery([] { return panelState; });
    compat::steam::standin::SetLoggedOn(true);
    CLeaderboards* screen = Open(5);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsHard());
    EXPECT_EQ(screen->Worker()->GetHard(), 1);
    RunUntilRunning();
    StayLoggedOff(5000);
    ASSERT_EQ(LayerScene(WarningMessage::kLayer), WarningMessage::kSceneId);
    EXPECT_EQ(game_->Layers()[WarningMessage::kLayer].requestInt, c.page);
    scenes::EmptyLayer(WarningMessage::kLayer);
    scenes::EmptyLayer(kScreenLayer);
    game_->Frame();
  }
}

}  // namespace
