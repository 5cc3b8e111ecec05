// The start menu: opening after the fade or back from the mode select, the cursor, each row's way out, the question pages and the rows that stay shut.
#include "frontend/CStartMenu.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "compat/steam/SteamApi.h"
#include "frontend/CTitleControl.h"
#include "runtime/services/ServiceWrappers.h"
#include "tests/frontend/MenuTestSupport.h"
#include "tests/support/HeadlessGame.h"

namespace {

using menutest::MenuFixture;
using menutest::kCancelKey;
using menutest::kDecideKey;
using menutest::kDownKey;
using menutest::kSilence;
using menutest::kUpKey;

// Drives a start menu, scene 7, on layer 2. Tests read the menu's own fields for its state, and
// the scenes requested per layer for where it leads.
class StartMenuTest : public MenuFixture {
 protected:
  // Looks the scene up on each call, because a request can put another menu on the layer. The cast
  // is dereferenced unchecked, so call it only while layer 2 holds a CStartMenu.
  CStartMenu& Menu() { return *dynamic_cast<CStartMenu*>(Layers().SceneOf(2)); }

  // Entered back from the mode select: open and choosing after 8 frames.
  void EnterChoosing() {
    // The 1 is the request integer that marks a return, so no fade has to end before the menu
    // opens.
    Enter(7, 1);
    Frames(CStartMenu::kOpenFrames);
    ASSERT_EQ(Menu().state, CStartMenu::kChoosing);
  }
  // Goes down only and relies on the cursor wrapping: from row 4 to row 1 it passes 5 and 0. The
  // menu must be choosing and the row must exist, or the loop does not end.
  void MoveTo(int row) {
    while (Menu().cursor != row) Press(kDownKey);
  }
  // Frames of the close animation, then the frame that requests.
  void Close() { Frames(CStartMenu::kOpenFrames); }
};

TEST_F(StartMenuTest, FirstEntryWaitsForItsFadeAndComingBackOpensAtOnce) {
  Enter(7, 0);
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeIn);
  // With the fade still running, twenty frames, far more than the eight of the opening, must not
  // advance openCount.
  Frames(20);
  EXPECT_EQ(Menu().openCount, 0);
  EndFade();
  Frames(7);
  EXPECT_EQ(Menu().state, CStartMenu::kOpening);
  Frame();
  EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
  EXPECT_EQ(Menu().openCount, 8);

  // Requests the same scene again, this time with integer 1. The frame that brings the new menu in
  // already counts towards its opening, so 1 + 7 frames reach kChoosing.
  Layers().Layer(2).SetNextSeq(1, 7, "");
  Frame();
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeNone);
  EXPECT_EQ(Menu().returning, 1);
  Frames(7);
  EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
}

TEST_F(StartMenuTest, TheCursorWrapsAtBothEnds) {
  EnterChoosing();
  EXPECT_EQ(Press(kUpKey), CSoundMgr::kCursor);
  EXPECT_EQ(Menu().cursor, 5);
  EXPECT_EQ(Press(kDownKey), CSoundMgr::kCursor);
  EXPECT_EQ(Menu().cursor, 0);
  // Held down: a move at once, the next after the repeat delay.
  Frame(kDownKey);
  EXPECT_EQ(Menu().cursor, 1);
  // With the first frame above, the key has now been held for 20 frames with a single move. The
  // second move must fall within the next three.
  for (int i = 0; i < 19; ++i) Frame(kDownKey);
  EXPECT_EQ(Menu().cursor, 1);
  for (int i = 0; i < 3; ++i) Frame(kDownKey);
  EXPECT_EQ(Menu().cursor, 2);
}

TEST_F(StartMenuTest, SinglePlayClosesIntoTheModeSelect) {
  EnterChoosing();
  // Set beforehand so that the check below proves that single play clears the flag, not that it
  // was 0 all along.
  global_->netPlay = 1;
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  EXPECT_EQ(global_->netPlay, 0);
  EXPECT_EQ(Menu().state, CStartMenu::kClosing);
  // Pins the request to one frame: nothing after six, scene 8 after the seventh. Layers 3 and 4
  // are emptied with it, while the title host on layer 1 stays.
  Frames(6);
  EXPECT_EQ(Requested(2), 0);
  Frame();
  EXPECT_EQ(Requested(2), 8);
  EXPECT_EQ(RequestedInt(2), 1);
  EXPECT_EQ(Requested(3), kSceneEmpty);
  EXPECT_EQ(Requested(4), kSceneEmpty);
  EXPECT_EQ(Requested(1), 0);
}

// Rows whose scene on layer 1 has no class yet answer like locked rows.
TEST_F(StartMenuTest, RowsLeadingToAnUnbuiltRootSceneStayShut) {
  // Neither row's scene, 26 or 103, is bound here; the next two tests bind them and see the same
  // rows open.
  for (int row : {CStartMenu::kOnlinePlay, CStartMenu::kChangeLook}) {
    SCOPED_TRACE(row);
    EnterChoosing();
    MoveTo(row);
    EXPECT_EQ(Press(kDecideKey), CSoundMgr::kNotAllowed);
    EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
    // A refused row must leave no trace, so netPlay may not be set before the row is known to be
    // open.
    EXPECT_EQ(global_->netPlay, 0);
    EXPECT_EQ(Requested(4), 0);
    // Longer than the closing animation, so a request that was merely delayed would show up too.
    Frames(10);
    EXPECT_EQ(Requested(1), 0);
  }
}

TEST_F(StartMenuTest, OnlinePlayFadesOutAfterClosingAndReplacesTheTitleHost) {
  Bind(26);
  EnterChoosing();
  MoveTo(CStartMenu::kOnlinePlay);
  EXPECT_EQ(Press(kDecideKey), kSilence);
  EXPECT_EQ(global_->netPlay, 1);
  Close();
  EXPECT_EQ(Menu().state, CStartMenu::kFadingOut);
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
  // The request hangs on the fade ending, not on a count of frames: five more frames bring
  // nothing, and the frame after EndFade does.
  Frames(5);
  EXPECT_EQ(Requested(1), 0);
  EndFade();
  Frame();
  EXPECT_EQ(Requested(1), 26);
  EXPECT_EQ(Requested(2), kSceneEmpty);
}

TEST_F(StartMenuTest, TheLookSwitchIsAskedFirstAndCancellingChangesNothing) {
  Bind(103);
  EnterChoosing();
  MoveTo(CStartMenu::kChangeLook);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  EXPECT_EQ(SceneOn(4), 108);
  EXPECT_EQ(Layers().SceneOf(4)->requestInt, CStartMenu::kChangeLookPage);
  Frames(3);
  EXPECT_EQ(Menu().state, CStartMenu::kAwaitingAnswer);

  // Answer 1 is the cancelling choice and 0 the confirming one. Only 0 goes on to kClosing.
  AnswerPage(1);
  Frame();
  EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
  EXPECT_EQ(Menu().awaitingAnswer, 0);
  Frames(10);
  EXPECT_EQ(Requested(1), 0);

  // No MoveTo is needed, as the cancelled question left the cursor on this row.
  Press(kDecideKey);
  AnswerPage(0);
  Frame();
  EXPECT_EQ(Menu().state, CStartMenu::kClosing);
  Close();
  EXPECT_EQ(Requested(1), 103);
  EXPECT_EQ(RequestedInt(1), 0);
  EXPECT_EQ(Requested(2), kSceneEmpty);
}

TEST_F(StartMenuTest, QuitEndsTheProgramOnlyOnAFirstChoiceAnswer) {
  EnterChoosing();
  MoveTo(CStartMenu::kQuit);
  // A page closed without an answer does not take an earlier answer for one.
  g_messageAnswer = 0;
  Press(kDecideKey);
  EXPECT_EQ(Layers().SceneOf(4)->requestInt, CStartMenu::kQuitPage);
  // Empties the page's layer without writing an answer, so the 0 stored above would confirm
  // quitting if the menu still believed it.
  Layers().Layer(4).SetNextSeq(0, kSceneEmpty, "");
  Frame();
  EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
  EXPECT_EQ(global_->exitRequest, 0);

  Press(kDecideKey);
  AnswerPage(2);
  Frames(10);
  EXPECT_EQ(global_->exitRequest, 0);

  Press(kDecideKey);
  AnswerPage(0);
  Frame();
  Close();
  // Raised only once the menu has closed. Quitting requests nothing on layer 1.
  EXPECT_EQ(global_->exitRequest, 1);
  EXPECT_EQ(Requested(3), kSceneEmpty);
  EXPECT_EQ(Requested(1), 0);
}

TEST_F(StartMenuTest, OptionsRunOnLayerThreeWhileTheMenuWaits) {
  EnterChoosing();
  MoveTo(CStartMenu::kOptions);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  EXPECT_EQ(SceneOn(3), 90);
  Frames(5);
  EXPECT_EQ(Menu().state, CStartMenu::kInOptions);
  // Emptying layer 3 is the menu's whole signal to choose again; no answer is involved.
  Layers().Layer(3).SetNextSeq(0, kSceneEmpty, "");
  Frame();
  EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
}

class LeaderboardRowTest : public StartMenuTest {
 protected:
  // The options must be in place before SteamAPI_Init. Each test gets its own storage folder,
  // whose name mkdtemp writes over the X's in pattern.
  void StartSteam(bool loggedOn) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    compat::steam::SteamOptions options;
    options.storageRoot = root_.string();
    options.loggedOn = loggedOn;
    compat::steam::UseSteamOptions(options);
    ASSERT_TRUE(compat::steam::SteamAPI_Init());
  }
  // Steam is shut down before its storage folder goes, and the options are reset so that later
  // tests do not inherit them. root_ stays empty if no folder was made.
  ~LeaderboardRowTest() override {
    compat::steam::SteamAPI_Shutdown();
    compat::steam::UseSteamOptions(std::nullopt);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

TEST_F(LeaderboardRowTest, LoggedOffShowsTheNoticeAndChoosesAgainNextFrame) {
  StartSteam(false);
  EnterChoosing();
  MoveTo(CStartMenu::kLeaderboards);
  // One plain Frame, because kAfterLogOnNotice is left again on the very next one.
  EXPECT_EQ(Frame(kDecideKey), kSilence);
  EXPECT_EQ(Requested(3), 105);
  EXPECT_EQ(RequestedInt(3), 2);
  EXPECT_EQ(Menu().state, CStartMenu::kAfterLogOnNotice);
  Frame();
  EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
  EXPECT_EQ(Menu().awaitingAnswer, 0);
}

TEST_F(LeaderboardRowTest, LoggedOnOpensTheBoardsAndWaitsForThem) {
  StartSteam(true);
  EnterChoosing();
  MoveTo(CStartMenu::kLeaderboards);
  EXPECT_EQ(Press(kDecideKey), CSoundMgr::kDecide);
  EXPECT_EQ(SceneOn(3), 80);
  Frames(5);
  EXPECT_EQ(Menu().state, CStartMenu::kInLeaderboards);
  Layers().Layer(3).SetNextSeq(0, kSceneEmpty, "");
  Frame();
  EXPECT_EQ(Menu().state, CStartMenu::kChoosing);
}

}  // namespace

namespace {

// Frames until the predicate holds, at most limit; whether it did.
template <class Pred>
bool RunUntil(hgtest::HeadlessGame& game, int limit, Pred pred) {
  // The predicate is tested before each frame, so one that already holds costs none. The test
  // after the loop covers the last frame.
  for (int i = 0; i < limit; ++i) {
    if (pred()) return true;
    game.Frame();
  }
  return pred();
}

// The second frame, with the key up, lets the next call count as a fresh press.
void PressInGame(hgtest::HeadlessGame& game, int key) {
  game.Input().SetKey(key, true);
  game.Frame();
  game.Input().SetKey(key, false);
  game.Frame();
}

// On the sample data, in both looks: the title host lends the start menu its
// frames, single play leads to the mode select and cancel comes back.
TEST(TitleMenusInTheGame, StartMenuAndModeSelectRunOverTheTitleHost) {
  for (int look : {0, 1}) {
    SCOPED_TRACE(look);
    hgtest::HeadlessGame game(
        hgtest::HeadlessOptions{.stats = {{"GameTaste", look}}, .renderer = compat::d3d9::RendererKind::None});
    ASSERT_TRUE(game.Start());
    CSeqManagerMeta& layers = *game.State()->seqManager;
    // The host puts its own sub-scene up once its packs are in; the start
    // menu comes after that.
    ASSERT_TRUE(RunUntil(game, 3000, [&] {
      auto* host = dynamic_cast<CTitleControl*>(layers.SceneOf(1));
      return host != nullptr && host->CurrentState() == CTitleControl::kRunning;
    }));
    // Integer 0 is a first entry, which waits for its fade, hence a limit well above the eight
    // opening frames.
    layers.Layer(2).SetNextSeq(0, 7, "");
    ASSERT_TRUE(RunUntil(game, 120, [&] {
      auto* menu = dynamic_cast<CStartMenu*>(layers.SceneOf(2));
      return menu != nullptr && menu->state == CStartMenu::kChoosing;
    }));
    EXPECT_NE(dynamic_cast<CStartMenu*>(layers.SceneOf(2))->titleControl, nullptr);
    EXPECT_GT(GetTextSlotWidth(CStartMenu::kFirstLabelSlot), 0);

    PressInGame(game, kDecideKey);
    ASSERT_TRUE(RunUntil(game, 30, [&] { return dynamic_cast<CCharaMenu*>(layers.SceneOf(2)) != nullptr; }));
    EXPECT_EQ(layers.SceneOf(2)->requestInt, 1);
    ASSERT_TRUE(RunUntil(game, 30, [&] { return dynamic_cast<CCharaMenu*>(layers.SceneOf(2))->state == CCharaMenu::kChoosing; }));
    PressInGame(game, kCancelKey);
    ASSERT_TRUE(RunUntil(game, 30, [&] { return dynamic_cast<CStartMenu*>(layers.SceneOf(2)) != nullptr; }));
    EXPECT_EQ(layers.SceneOf(2)->requestInt, 1);
    EXPECT_EQ(layers.layers[1]->currentSceneId, kSceneTitleControl);

    // A new host on layer 1 under the same menu: the menu draws on the new one.
    layers.Layer(1).SetNextSeq(7, kSceneTitleControl, "");
    game.Frames(2);
    auto* menu = dynamic_cast<CStartMenu*>(layers.SceneOf(2));
    ASSERT_NE(menu, nullptr);
    // The menu must follow the host now on layer 1, since the one it opened with has been
    // replaced.
    EXPECT_EQ(menu->titleControl, layers.SceneOf(1));
    game.Shutdown();
  }
}

}  // namespace
