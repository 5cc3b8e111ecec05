// The leaderboard pages on the Steam stand-in with seeded boards: the ring of boards, global and around-me pages, friends panels, hand-overs and the empty pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "compat/steam/SteamApi.h"
#include "compat/steam/SteamFaults.h"
#include "platform/config/CWin32Config.h"
#include "runtime/ui/system/OperateExpl.h"
#include "steam/CFriendsLeaderboard.h"
#include "steam/CLeaderboards.h"
#include "steam/FriendsLbWorkerMultiMode.h"
#include "steam/FriendsLbWorkerRankedVictory.h"
#include "steam/FriendsLbWorkerSingleMode.h"
#include "steam/FriendsLbWorkerWeekly.h"
#include "steam/LbWorker.h"
#include "steam/LbWorkerMyScore.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/steam/LeaderboardFixture.h"

namespace {

using compat::steam::LeaderboardEntry_t;

using testkeys::kCancelKey;
using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kUpKey;

// Other keys of the default keyboard layout.
constexpr int kHard = 'Z';
constexpr int kView = 'S';
constexpr int kPrevBoard = 'A';
constexpr int kNextBoard = 'D';
constexpr int kPrevPage = 'Q';
constexpr int kNextPage = 'E';

// The user (SeededBoards::kMe) has twenty friends (20-39); strangers are 100 and above.
constexpr uint32_t kFirstFriend = 20;
constexpr uint32_t kFriends = 20;
constexpr uint32_t kFirstStranger = 100;

// Drives an embedded CLeaderboards screen against seeded boards, with scripted keys and no
// renderer. A test calls Open, may replace the page through Show, then steps with Frame or Press
// and reads the shown worker's state. Steam starts only in Open, so options can still be changed
// before it.
class LeaderboardPagesTest : public steamtest::LeaderboardFixture {
 protected:
  void SetUp() override {
    // The base writes its own small accounts file here; the write below goes to the same path and
    // replaces it, so this call has to come first.
    LeaderboardFixture::SetUp();
    hgtools::AccountsFileWriter accounts;
    std::vector<uint32_t> friends;
    for (uint32_t i = 0; i < kFriends; ++i) friends.push_back(kFirstFriend + i);
    accounts.Add(kMe, "Me", friends);
    for (uint32_t id : friends) accounts.Add(id, "Friend " + std::to_string(id));
    // Ids 100 to 129 cover every stranger the boards use: 101 to 125 on the stages, 100 to 111 on
    // the victories.
    for (uint32_t id = kFirstStranger; id < kFirstStranger + 30; ++id) accounts.Add(id, "Stranger " + std::to_string(id));
    WriteFile(hgtools::AccountsFileWriter::RelativePath(), accounts.Bytes());
    SeedBoards();

    // The graphics object is bound to the device before the draw manager is given its address, and
    // the font device in turn needs the draw manager.
    graphics_.Init(device_.device());
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&graphics_);
    global_->fontDevice = new CFontDevice(FontDeviceLinks{.drawMgr = global_->drawMgr});
    global_->seqManager = new CSeqManagerMeta();
    global_->seqManager->SetFactory(&servicestest::MakeTestScene);
    // The input object is a singleton shared by all tests, so the layout and key state an earlier
    // test left are put back first.
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }

  void TearDown() override {
    // The screen goes first, while the global state and Steam that its pages use still exist.
    screen_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    // The update lets the input singleton see the released keys, so no key stays down for the next
    // test.
    CWin32Input::Instance().Update();
    Global::DeleteInstance();
    compat::steam::ClearFaults();
    LeaderboardFixture::TearDown();
  }

  // Boards that are not written here do not exist for Steam, and several tests count on that:
  // stage 7, the gold of stage 5 and the player kills of map 150 must stay unwritten.
  void SeedBoards() {
    // Stage 3: 25 strangers, ranks 1-25. Stage 4: the same with the user 10th.
    hgtools::LeaderboardFileWriter global("ClearTimeRank_03");
    hgtools::LeaderboardFileWriter aroundMe("ClearTimeRank_04");
    // Scores grow with the rank, 1000 for the first and 25000 for the last, so a row's rank can be
    // told from its place. On the second board the user takes the place of stranger 110.
    for (int32_t rank = 1; rank <= 25; ++rank) {
      global.Add(kFirstStranger + static_cast<uint32_t>(rank), rank * 1000);
      aroundMe.Add(rank == 10 ? kMe : kFirstStranger + static_cast<uint32_t>(rank), rank * 1000);
    }
    WriteBoard(global);
    WriteBoard(aroundMe);
    hgtools::LeaderboardFileWriter aroundMeHard("ClearTimeRank_04_HARD");
    // The hard board leaves the user out, so rows shown from it cannot come from a search around
    // the user's own row.
    for (int32_t rank = 1; rank <= 25; ++rank) aroundMeHard.Add(kFirstStranger + static_cast<uint32_t>(rank), rank);
    WriteBoard(aroundMeHard);
    // Stage 5: seven friends with a clear time, one of them at level 150.
    WriteBoard(Friends("ClearTimeRank_05", 7));
    hgtools::LeaderboardFileWriter level("LowestLevel_05");
    level.Add(kFirstFriend, 150);
    WriteBoard(level);
    // Stage 6, both difficulties: 12 clear times, 2 levels.
    for (const char* suffix : {"", "_HARD"}) {
      // Both difficulties get the same counts, so a switch between them changes the board names
      // but not the expected rows.
      WriteBoard(Friends(std::string("ClearTimeRank_06") + suffix, 12));
      WriteBoard(Friends(std::string("LowestLevel_06") + suffix, 2));
    }
    // Versus map 150: all twenty friends have a time, three have victories.
    WriteBoard(Friends("MultiClearTime_150", 20));
    WriteBoard(Friends("MultiVictory_150", 3));
    hgtools::LeaderboardFileWriter victories("MULTI_VICTORY");
    // Scores fall from 100 to 89, giving twelve rows: one full page of ten and one of two.
    for (uint32_t i = 0; i < 12; ++i) victories.Add(kFirstStranger + i, static_cast<int32_t>(100 - i));
    WriteBoard(victories);
  }

  // Friend i gets 60000 + 1000 * i, so seven friends span 60000 to 66000. The same numbers serve
  // as times, levels and victories, where only the row count matters.
  static hgtools::LeaderboardFileWriter Friends(const std::string& board, uint32_t count) {
    hgtools::LeaderboardFileWriter writer(board);
    for (uint32_t i = 0; i < count; ++i) writer.Add(kFirstFriend + i, static_cast<int32_t>(60000 + 1000 * i));
    return writer;
  }

  // Starts Steam and opens the screen (embedded) on a board, past its opening.
  void Open(int boardId) {
    ASSERT_TRUE(Start());
    screen_ = std::make_unique<CLeaderboards>(true);
    screen_->Init(boardId, "");
    // Runs kWindowSteps + 1 frames, one more than the opening has steps, so the state is running
    // when it is checked.
    for (int i = 0; i <= CLeaderboards::kWindowSteps; ++i) Frame();
    ASSERT_EQ(screen_->CurrentState(), CLeaderboards::kRunning);
    Settle();  // the first worker runs once the window is open
  }

  // One frame of the screen with the key down (0: none), Steam answers first.
  void Frame(int key = 0) {
    // All keys are released before the given one is set, so at most one is down. Pressing the same
    // key twice therefore needs an empty Frame() between, while two different keys may follow each
    // other directly.
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    if (key != 0) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
    // Answers are delivered before the screen updates, so a request sent in one frame can be seen
    // as answered by the update of the next.
    Pump();
    screen_->Update();
    screen_->Draw();
  }
  // Pressed for a frame, then released; then frames until the page has loaded.
  void Press(int key) {
    // Use Press where the key may start a download; use Frame alone where the test must see the
    // state right after the key.
    Frame(key);
    Settle();
  }
  void Settle() {
    // The limit of ten frames lets this return while a request is never answered, with the page
    // still loading; the cancel test needs that. The last frame runs in every case with no key
    // down, so it also ends a press.
    for (int i = 0; i < 10 && Worker() != nullptr && Worker()->GetPhase() == ILbWorker::kLoading; ++i) Frame();
    Frame();
  }

  // Null once the page has been left, so callers that may have closed it must check.
  ILbWorker* Worker() const { return screen_->Worker(); }
  template <class W>
  W* Shown() const {
    // Null when another kind of page is shown. LbWorkerMyScore also passes as an LbWorker, so a
    // test that must tell the two apart needs a second cast.
    return dynamic_cast<W*>(screen_->Worker());
  }
  // A worker handed to the screen as a page would, loaded.
  template <class W>
  W* Show(int32_t selector, int32_t hard = 0) {
    // The screen takes ownership of the worker. The returned pointer is looked up anew from the
    // screen and holds only until another page replaces this one, for example after a view key.
    auto worker = std::make_unique<W>(screen_.get(), screen_->Guide());
    worker->SetBoard(selector, hard);
    screen_->SetPendingWorker(std::move(worker));
    Frame();  // the screen takes it over
    Settle();
    return Shown<W>();
  }
  int GuideKind() const { return screen_->Guide()->GetKind(); }
  // The progress flag that unlocks the hard boards; with it at 0 the Z key leaves the difficulty
  // as it is.
  void OpenHardBoards(bool open) { global_->Progress().doriTarnOpen = open ? 1 : 0; }

  // Members are destroyed in reverse order, so the device must stay above the graphics object that
  // was set up with it.
  testing_graphics::DeviceHolder device_{compat::d3d9::RendererKind::None, 1280, 720};
  CWin32Graphics graphics_;
  Global* global_ = nullptr;
  std::unique_ptr<CLeaderboards> screen_;
};

// Global rank of row i of the global view's download.
int32_t RankOf(const LbWorker& worker, int32_t i) {
  // The index counts from the first row of the current download, not of the board: with ranks 11
  // to 20 loaded, row 0 has rank 11. The page must have a download, which is null after a
  // cancelled load.
  const LeaderboardEntry_t* entry = worker.GetDownload()->GetEntry(0, i);
  return entry != nullptr ? entry->m_nGlobalRank : -1;
}

TEST(ILbWorker, SelectorsChooseBoardsAndWrapBothWays) {
  struct Case {
    int32_t selector;
    int32_t keptSelector;
    int32_t boardId;
    bool header1;
  };
  // The ring has 74 selectors. Stages map to themselves up to 60, 61 and 62 are the courses 100
  // and 101, 63 to 72 the maps 150 to 159 and 73 is board 1000. Beyond the ends it wraps: -1 gives
  // 73 and 74 gives 0.
  const Case cases[] = {
      {0, 0, 0, true},       {60, 60, 60, true},     {61, 61, 100, true}, {62, 62, 101, true},
      {63, 63, 150, false},  {72, 72, 159, false},   {73, 73, 1000, false}, {-1, 73, 1000, false},
      {74, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    const ILbWorker::BoardChoice choice = ILbWorker::ChooseBoard(c.selector);
    EXPECT_EQ(choice.selector, c.keptSelector);
    EXPECT_EQ(choice.boardId, c.boardId);
    EXPECT_EQ(choice.header1, c.header1);
    EXPECT_EQ(choice.header2, !c.header1);
  }
}

TEST(ILbWorker, TimesAreWrittenByLanguage) {
  // This test has no fixture, so it makes and deletes the configuration that FormatTime takes the
  // language from.
  CreateConfig();
  LeaderboardEntry_t entry{};
  entry.m_nGlobalRank = 3;
  entry.m_nScore = 83456;  // 1 min 23.456 s
  // A global rank of 0 marks an entry without a row, and that is what selects the placeholder.
  const LeaderboardEntry_t unranked{};
  struct Case {
    int32_t language;
    const char* time;
    const char* placeholder;
  };
  // The last two digits are hundredths, cut and not rounded: 23.456 s is written as 23 and 45.
  // Languages 0 and 1 separate with an apostrophe, 2 and 5 with a colon.
  const Case cases[] = {
      {0, "01'23'45", "|\x81\x5C\x81\x5C\x81\x66\x81\x5C\x81\x5C\x81\x66\x81\x5C\x81\x5C|"},
      {1, "01'23'45", "|\x81\x5C\x81\x5C\x81\x66\x81\x5C\x81\x5C\x81\x66\x81\x5C\x81\x5C|"},
      {2, "01:23:45", "|\x81\x5C\x81\x5C\x81\x46\x81\x5C\x81\x5C\x81\x46\x81\x5C\x81\x5C|"},
      {5, "01:23:45", "|\x81\x5C\x81\x5C\x81\x46\x81\x5C\x81\x5C\x81\x46\x81\x5C\x81\x5C|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    GetConfig()->languageIndex = c.language;
    char text[32];
    ILbWorker::FormatTime(text, sizeof text, entry);
    EXPECT_STREQ(text, c.time);
    ILbWorker::FormatTime(text, sizeof text, unranked);
    EXPECT_STREQ(text, c.placeholder);
  }
  // Back to the apostrophe form, which the expected text of the small buffer depends on.
  GetConfig()->languageIndex = 0;
  // Four bytes leave room for three characters and the terminator, so the text is cut to 01' and
  // still ends properly.
  char tiny[4];
  ILbWorker::FormatTime(tiny, sizeof tiny, entry);
  EXPECT_STREQ(tiny, "01'");
  DeleteConfig();
}

TEST_F(LeaderboardPagesTest, PanelValuesAreCappedByBoard) {
  Open(5);
  auto* stage = Shown<FriendsLbWorkerSingleMode>();
  ASSERT_NE(stage, nullptr);
  // Made only for its formatting: it is never handed to the screen, has no guide and asks for no
  // board.
  FriendsLbWorkerMultiMode versus(screen_.get(), nullptr);
  LeaderboardEntry_t ranked{};
  ranked.m_nGlobalRank = 1;
  const LeaderboardEntry_t unranked{};
  struct Case {
    const FriendsLbPanels* page;
    int32_t board;
    int32_t score;
    const char* value;
    const char* placeholder;
  };
  // The cap follows the meaning of the board, not its index: board 2 is gold on a stage, capped at
  // 999999, but the level on a versus map, capped at 99. Values below the cap are written as they
  // are.
  const Case cases[] = {
      {stage, 1, 150, "99", ILbWorker::kShortPlaceholder},           // lowest level
      {stage, 1, 42, "42", ILbWorker::kShortPlaceholder},
      {stage, 3, 5000, "999", ILbWorker::kMediumPlaceholder},        // least steps
      {stage, 2, 2000000, "999999", ILbWorker::kLongPlaceholder},    // highest gold
      {stage, 7, 12, "12", ILbWorker::kLongPlaceholder},             // level-ups
      {&versus, 2, 150, "99", ILbWorker::kShortPlaceholder},         // versus level
      {&versus, 3, 1234567, "999999", ILbWorker::kLongPlaceholder},  // player kills
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ranked.m_nScore = c.score;
    char text[32];
    c.page->FormatBoardValue(text, sizeof text, c.board, ranked);
    EXPECT_STREQ(text, c.value);
    c.page->FormatBoardValue(text, sizeof text, c.board, unranked);
    EXPECT_STREQ(text, c.placeholder);
  }
}

TEST_F(LeaderboardPagesTest, BoardKeysRunRoundTheSelectorsSkippingOne) {
  Open(0);
  auto* page = Show<LbWorker>(40);
  ASSERT_NE(page, nullptr);
  // Selector 41 is passed over in both directions: D goes from 40 to 42 and A from 42 back to 40.
  Press(kNextBoard);
  EXPECT_EQ(page->GetSelector(), 42);
  EXPECT_EQ(page->GetBoardId(), 42);
  Press(kPrevBoard);
  EXPECT_EQ(page->GetSelector(), 40);
  // SetBoard on the shown page reloads it in place, so the pointer stays good.
  page->SetBoard(0, 0);
  Settle();
  // One step back from 0 wraps to selector 73, which is board 1000; the step forward below returns
  // to 0.
  Press(kPrevBoard);
  EXPECT_EQ(page->GetBoardId(), 1000);
  EXPECT_TRUE(page->ShowsHeader2());
  EXPECT_FALSE(page->ShowsHeader1());
  Press(kNextBoard);
  EXPECT_EQ(page->GetSelector(), 0);
  EXPECT_EQ(page->GetBoardId(), 0);
  EXPECT_EQ(Shown<LbWorker>(), page) << "the global view shows every board itself";
}

TEST_F(LeaderboardPagesTest, GlobalPagesHoldTenRowsAndTheLastOneTheRest) {
  Open(0);
  // Stage 3 has 25 rows, so its pages start at ranks 1, 11 and 21 and hold 10, 10 and 5 rows.
  auto* page = Show<LbWorker>(3);
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->IsEmpty());
  EXPECT_EQ(page->GetRowsOnPage(), 10);
  EXPECT_EQ(RankOf(*page, 0), 1);
  EXPECT_EQ(RankOf(*page, 9), 10);
  EXPECT_EQ(GuideKind(), ILbWorker::kGuidePage);

  Press(kNextPage);
  EXPECT_EQ(page->GetRangeStart(), 11);
  EXPECT_EQ(RankOf(*page, 0), 11);
  EXPECT_EQ(page->GetRowsOnPage(), 10);

  // Down off the bottom row turns to the last page with the cursor on top.
  for (int i = 0; i < 9; ++i) Frame(kDownKey), Frame();
  // Nine presses take the cursor from row 0 to row 9, each followed by an empty frame so that the
  // next counts as a new press.
  EXPECT_EQ(page->GetCursor(), 9);
  Press(kDownKey);
  EXPECT_EQ(page->GetRangeStart(), 21);
  EXPECT_EQ(RankOf(*page, 0), 21);
  EXPECT_EQ(RankOf(*page, 4), 25);
  EXPECT_EQ(page->GetRowsOnPage(), 5);
  EXPECT_EQ(page->GetCursor(), 0);

  // E on the last page only moves the cursor to its last row.
  Frame(kNextPage);
  // Seen right after the key with no settling, so a needless download would show up as the loading
  // phase.
  EXPECT_EQ(page->GetPhase(), ILbWorker::kBrowsing);
  EXPECT_EQ(page->GetRangeStart(), 21);
  EXPECT_EQ(page->GetCursor(), 4);

  // Up off the top row goes back a page with the cursor on its last row.
  Frame();
  for (int i = 0; i < 4; ++i) Frame(kUpKey), Frame();
  // The four presses before brought the cursor from row 4 to row 0; this fifth one leaves the
  // page.
  Press(kUpKey);
  EXPECT_EQ(page->GetRangeStart(), 11);
  EXPECT_EQ(page->GetCursor(), 9);
  Press(kPrevPage);
  EXPECT_EQ(page->GetRangeStart(), 1);
  Frame(kPrevPage);
  EXPECT_EQ(page->GetCursor(), 0) << "Q on the first page moves the cursor to the top";
}

TEST_F(LeaderboardPagesTest, AroundMeOpensOnThePageOfTheOwnRow) {
  Open(0);
  auto* page = Show<LbWorkerMyScore>(4);
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->IsEmpty());
  EXPECT_FALSE(page->CentresOnMe());
  EXPECT_EQ(page->GetRangeStart(), 1);
  EXPECT_EQ(page->GetFirstRow(), 0);
  // The user has rank 10, which falls on the page of ranks 1 to 10 as its last row, index 9.
  EXPECT_EQ(page->GetCursor(), 9);
  EXPECT_EQ(page->GetRowsOnPage(), 10);
  const LeaderboardEntry_t* mine = page->GetDownload()->GetEntry(0, page->GetFirstRow() + page->GetCursor());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->m_steamIDUser, compat::steam::SteamUser()->GetSteamID());

  // Later pages are global pages of the board.
  Press(kNextPage);
  EXPECT_EQ(page->GetRangeStart(), 11);
  EXPECT_EQ(page->GetDownload()->GetEntry(0, 0)->m_nGlobalRank, 11);
  EXPECT_EQ(page->GetRowsOnPage(), 10);

  // A board without the user's row shows the rows from the first one.
  Press(kPrevBoard);
  // Board 3 has 25 rows, but none is the user's, so this view is empty where the global view would
  // show ten rows.
  EXPECT_EQ(page->GetBoardId(), 3);
  EXPECT_TRUE(page->IsEmpty()) << "the user has no row to be around";
}

TEST_F(LeaderboardPagesTest, AroundMeAsksForAWholePageWhenItKnowsNoTotal) {
  OpenHardBoards(true);
  Open(0);
  auto* page = Show<LbWorkerMyScore>(4);
  ASSERT_NE(page, nullptr);
  // Set only after the first page has loaded, so that just the next page's download stays
  // unanswered.
  compat::steam::SetFault("DownloadLeaderboardEntries", {compat::steam::FaultKind::Never, 0});
  Frame(kNextPage);
  // Cancelling drops the download and with it the total row count that the last page would be
  // measured by.
  Frame(kCancelKey);
  ASSERT_TRUE(page->IsAborted());
  compat::steam::ClearFaults();
  // The other difficulty's page 11-20, though the cancelled load left no total.
  Frame();
  Press(kHard);
  EXPECT_EQ(page->GetHard(), 1);
  ASSERT_FALSE(page->IsEmpty());
  // The range start survives both the cancel and the change of difficulty. The hard board has 25
  // rows, so ranks 11 to 20 make a whole page.
  EXPECT_EQ(page->GetRangeStart(), 11);
  EXPECT_EQ(page->GetRowsOnPage(), 10);
  EXPECT_EQ(page->GetDownload()->GetEntry(0, 0)->m_nGlobalRank, 11);
}

TEST_F(LeaderboardPagesTest, ABoardWithoutRowsShowsTheNoDataPage) {
  Open(0);
  auto* page = Show<LbWorker>(7);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsEmpty());
  // Tells a board that has no data from a load the user cancelled, which is empty too but also
  // marked as aborted.
  EXPECT_FALSE(page->IsAborted());
  EXPECT_EQ(page->GetRowsOnPage(), 0);
  EXPECT_EQ(GuideKind(), ILbWorker::kGuideEmpty);
  Press(kNextBoard);  // board keys still work
  EXPECT_EQ(page->GetSelector(), 8);
}

TEST_F(LeaderboardPagesTest, XCancelsTheLoadingThenLeaves) {
  Open(0);
  compat::steam::SetFault("DownloadLeaderboardEntries", {compat::steam::FaultKind::Never, 0});
  // Settle runs out of frames here, so the page comes back still loading.
  auto* page = Show<LbWorker>(3);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetPhase(), ILbWorker::kLoading);
  Frame(kCancelKey);
  EXPECT_EQ(page->GetPhase(), ILbWorker::kBrowsing);
  EXPECT_TRUE(page->IsEmpty());
  EXPECT_TRUE(page->IsAborted());
  EXPECT_EQ(page->GetDownload(), nullptr);
  // X has to come up first; held on, it would not count as a second press.
  Frame();
  Frame(kCancelKey);
  Frame();
  EXPECT_EQ(Worker(), nullptr) << "X on the cancelled page leaves";
  // The closing window needs its steps too, and the screen reports itself finished only after
  // them.
  for (int i = 0; i <= CLeaderboards::kWindowSteps + 1; ++i) Frame();
  EXPECT_TRUE(screen_->IsFinished());
}

TEST_F(LeaderboardPagesTest, ZTogglesTheHardBoardsOnlyWhereOffered) {
  struct Case {
    int32_t selector;
    bool open;
    int32_t hardAfter;
  };
  // Stage 5 and course 100 have hard boards once unlocked. Course 101, map 150 and the ranked
  // victories have none even then, so Z changes nothing there.
  const Case cases[] = {{5, true, 1}, {61, true, 1}, {5, false, 0}, {62, true, 0}, {63, true, 0}, {73, true, 0}};
  Open(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    OpenHardBoards(c.open);
    auto* page = Show<LbWorker>(c.selector);
    ASSERT_NE(page, nullptr);
    Press(kHard);
    EXPECT_EQ(page->GetHard(), c.hardAfter);
    EXPECT_EQ(page->GetSelector(), c.selector);
  }
  // The friends page of course 101 offers no hard boards either.
  OpenHardBoards(true);
  // Hard is asked for with the 1 here and dropped by the page, as the 0 expected below shows.
  auto* course = Show<FriendsLbWorkerSingleMode>(62, 1);
  ASSERT_NE(course, nullptr);
  EXPECT_FALSE(course->IsHardAvailable());
  EXPECT_EQ(course->GetHard(), 0);
  Press(kHard);
  EXPECT_EQ(course->GetHard(), 0);
}

TEST_F(LeaderboardPagesTest, SevenFriendsMakeAPageOfFiveAndOneOfTwo) {
  Open(5);
  auto* page = Shown<FriendsLbWorkerSingleMode>();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->IsEmpty());
  EXPECT_FALSE(page->HasFocus());
  EXPECT_EQ(page->GetBoardRowCount(0), 7);
  EXPECT_EQ(page->GetBoardRowCount(1), 1);
  EXPECT_EQ(page->GetBoardRowCount(2), 0) << "a missing board shows placeholders";
  EXPECT_EQ(GuideKind(), ILbWorker::kGuidePanels);
  // Place, name and value of five rows in the first panel and one in the
  // second wait for the window font until after the frame's sprites.
  EXPECT_EQ(page->QueuedWindowTexts(), 18);
  page->DrawWindowTexts();
  EXPECT_EQ(page->QueuedWindowTexts(), 0);

  Frame(kDecideKey);
  EXPECT_EQ(page->GetFocus(), 0);
  EXPECT_EQ(page->GetRowsOnPage(), 5);
  EXPECT_EQ(GuideKind(), ILbWorker::kGuidePage);
  Frame();
  Frame(kNextPage);
  // Seven rows in pages of five: the second page starts at row 5 and holds two.
  EXPECT_EQ(page->GetBoardFirstRow(0), 5);
  EXPECT_EQ(page->GetRowsOnPage(), 2);
  Frame();
  Frame(kNextPage);
  EXPECT_EQ(page->GetBoardFirstRow(0), 5);
  EXPECT_EQ(page->GetCursor(), 1) << "E on the last page moves the cursor to its last row";
  Frame();
  Frame(kUpKey);
  Frame();
  // The first Up moved the cursor from row 1 to row 0; this one turns back to the page of rows 0
  // to 4 and puts the cursor on its last row.
  Frame(kUpKey);
  EXPECT_EQ(page->GetBoardFirstRow(0), 0);
  EXPECT_EQ(page->GetCursor(), 4);
  EXPECT_EQ(page->GetPhase(), ILbWorker::kBrowsing) << "friends pages turn without downloading";

  // X goes back to the panel level, X again leaves.
  Frame();
  Frame(kCancelKey);
  EXPECT_FALSE(page->HasFocus());
  EXPECT_EQ(page->GetCursor(), 0);
  EXPECT_EQ(GuideKind(), ILbWorker::kGuidePanels);
  Frame();
  Frame(kCancelKey);
  Frame();
  EXPECT_EQ(Worker(), nullptr);
}

TEST_F(LeaderboardPagesTest, LeavingTheLastVersusPanelPutsTheCursorOnIt) {
  Open(150);
  auto* page = Shown<FriendsLbWorkerMultiMode>();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->IsEmpty());
  EXPECT_EQ(page->GetBoardId(), 150);
  // Without a focus E turns pairs of panels, not rows: boards 0 and 1 first, then 2 and 3.
  Frame(kNextPage);
  EXPECT_EQ(page->GetPairPage(), 1);
  Frame();
  Frame(kNextPage);
  EXPECT_EQ(page->GetPairPage(), 1) << "two pairs only";
  Frame();
  Frame(kDownKey);
  Frame();
  Frame(kDecideKey);
  // The focused board is twice the pair page plus the cursor: 2 * 1 + 1 = 3. Leaving it below
  // undoes this, giving pair page 1 and cursor 1.
  EXPECT_EQ(page->GetFocus(), 3);
  EXPECT_EQ(page->GetRowsOnPage(), 0) << "no one has a player-kill count";
  Frame();
  Frame(kDownKey);
  EXPECT_EQ(page->GetCursor(), 0) << "a board without rows keeps the cursor on its first row";
  Frame();
  Frame(kCancelKey);
  EXPECT_FALSE(page->HasFocus());
  EXPECT_EQ(page->GetPairPage(), 1);
  EXPECT_EQ(page->GetCursor(), 1);
}

TEST_F(LeaderboardPagesTest, AFocusedPanelPagesItsOwnRows) {
  Open(150);
  auto* page = Shown<FriendsLbWorkerMultiMode>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetBoardRowCount(0), 20);
  Frame(kDownKey);
  Frame();
  Frame(kDecideKey);
  EXPECT_EQ(page->GetFocus(), 1);
  // Paging follows the focused board with its three victories, not board 0 with twenty rows, so E
  // finds no second page and goes to row 2.
  EXPECT_EQ(page->GetRowsOnPage(), 3);
  Frame();
  Frame(kNextPage);
  EXPECT_EQ(page->GetBoardFirstRow(1), 0);
  EXPECT_EQ(page->GetCursor(), 2);
}

TEST_F(LeaderboardPagesTest, AReloadKeepsTheFocusedBoardAndItsRows) {
  OpenHardBoards(true);
  Open(6);
  auto* page = Shown<FriendsLbWorkerSingleMode>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetBoardRowCount(0), 12);
  Frame(kDownKey);
  Frame();
  Frame(kDecideKey);
  ASSERT_EQ(page->GetFocus(), 1);
  EXPECT_EQ(page->GetRowsOnPage(), 2);
  // Z reloads all boards of the stage while the second one has the focus.
  Press(kHard);
  EXPECT_EQ(page->GetHard(), 1);
  EXPECT_EQ(page->GetFocus(), 1);
  EXPECT_EQ(page->GetBoardRowCount(0), 12);
  EXPECT_EQ(page->GetRowsOnPage(), 2);
  EXPECT_EQ(GuideKind(), ILbWorker::kGuidePageHard);
  char name[CLeadeboardsDownloadData::kNameSize];
  // The name shows that the download itself moved to the hard board, not just the page's
  // difficulty flag.
  page->GetHolder()->Download()->GetBoardName(1, name);
  EXPECT_STREQ(name, "LowestLevel_06_HARD");

  // A reload starts the focused board from its first page, a whole one.
  Frame(kCancelKey);
  // X put the cursor back on the second panel, so one Up reaches the first. No empty frames are
  // needed, as the three keys differ.
  Frame(kUpKey);
  Frame(kDecideKey);
  ASSERT_EQ(page->GetFocus(), 0);
  Frame(kNextPage);
  Frame();
  Frame(kNextPage);
  // Twelve rows make pages starting at 0, 5 and 10, the last with two rows.
  EXPECT_EQ(page->GetBoardFirstRow(0), 10);
  EXPECT_EQ(page->GetRowsOnPage(), 2);
  Press(kHard);
  EXPECT_EQ(page->GetBoardFirstRow(0), 0);
  EXPECT_EQ(page->GetRowsOnPage(), 5);
}

TEST_F(LeaderboardPagesTest, FriendsBoardKeysRunRoundTheRing) {
  Open(0);
  ASSERT_NE(Shown<FriendsLbWorkerSingleMode>(), nullptr);
  // Stages, versus maps and ranked victories have page classes of their own, so crossing between
  // them replaces the worker. Pointers taken before such a step must not be used after it.
  Press(kPrevBoard);
  auto* ranked = Shown<FriendsLbWorkerRankedVictory>();
  ASSERT_NE(ranked, nullptr);
  EXPECT_EQ(ranked->GetBoardId(), 1000);
  EXPECT_FALSE(ranked->IsEmpty());
  EXPECT_EQ(ranked->GetRowsOnPage(), 10);
  Press(kNextPage);
  // All twelve rows are in one download here, so turning the page moves the first row; the global
  // view moves its range start and downloads again.
  EXPECT_EQ(ranked->GetFirstRow(), 10);
  EXPECT_EQ(ranked->GetRowsOnPage(), 2);

  Press(kPrevBoard);
  auto* versus = Shown<FriendsLbWorkerMultiMode>();
  ASSERT_NE(versus, nullptr);
  EXPECT_EQ(versus->GetBoardId(), 159);
  Press(kNextBoard);
  ASSERT_NE(Shown<FriendsLbWorkerRankedVictory>(), nullptr);
  Press(kNextBoard);
  auto* stage = Shown<FriendsLbWorkerSingleMode>();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->GetBoardId(), 0);

  // Stage 60 -> course 100 -> course 101 -> map 150.
  stage->SetBoard(60, 0);
  Settle();
  Press(kNextBoard);
  EXPECT_EQ(Shown<FriendsLbWorkerSingleMode>()->GetBoardId(), 100);
  Press(kNextBoard);
  EXPECT_EQ(Shown<FriendsLbWorkerSingleMode>()->GetBoardId(), 101);
  Press(kNextBoard);
  ASSERT_NE(Shown<FriendsLbWorkerMultiMode>(), nullptr);
  EXPECT_EQ(Shown<FriendsLbWorkerMultiMode>()->GetBoardId(), 150);
  Press(kPrevBoard);
  EXPECT_EQ(Shown<FriendsLbWorkerSingleMode>()->GetBoardId(), 101);
}

TEST_F(LeaderboardPagesTest, TheViewKeyCyclesFriendsAroundMeAndGlobal) {
  struct Case {
    int boardId;
    int32_t ringSelector;
  };
  // Map 155 sits at selector 63 + (155 - 150) = 68, while stage 4 is its own selector.
  for (const Case& c : {Case{4, 4}, Case{155, 68}}) {
    SCOPED_TRACE(c.boardId);
    Open(c.boardId);
    Press(kView);
    auto* aroundMe = Shown<LbWorkerMyScore>();
    ASSERT_NE(aroundMe, nullptr);
    EXPECT_EQ(aroundMe->GetSelector(), c.ringSelector);
    Press(kView);
    auto* global = Shown<LbWorker>();
    ASSERT_NE(global, nullptr);
    // Needed because the around-me page would also have passed the cast to LbWorker.
    EXPECT_EQ(dynamic_cast<LbWorkerMyScore*>(global), nullptr);
    Press(kView);
    ASSERT_NE(dynamic_cast<IFriendsLbWorker*>(Worker()), nullptr);
    EXPECT_EQ(Worker()->RingSelector(), c.ringSelector);
    // The next case calls Open, which starts Steam again, so Steam is shut down here. The screen
    // goes first, while Steam can still take the cancelling of its requests.
    screen_.reset();
    compat::steam::SteamAPI_Shutdown();
  }
  // The weekly board goes round too: its around-me view wraps to stage 0.
  Open(0);
  auto* weekly = Show<FriendsLbWorkerWeekly>(0);
  ASSERT_NE(weekly, nullptr);
  EXPECT_TRUE(weekly->ShowsHeader1());
  EXPECT_TRUE(weekly->ShowsHeader2());
  Press(kView);
  ASSERT_NE(Shown<LbWorkerMyScore>(), nullptr);
  EXPECT_EQ(Worker()->GetBoardId(), 0);
}

TEST_F(LeaderboardPagesTest, LoggedOffShowsTheEmptyPageAtOnceAndKeysStillWork) {
  // Has to be set before Open, which starts Steam with these options.
  options_.loggedOn = false;
  Open(5);
  auto* page = Shown<FriendsLbWorkerSingleMode>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetPhase(), ILbWorker::kBrowsing);
  EXPECT_TRUE(page->IsEmpty());
  EXPECT_FALSE(page->IsAborted());
  EXPECT_EQ(GuideKind(), ILbWorker::kGuideEmpty);

  Frame(kDecideKey);
  EXPECT_FALSE(page->HasFocus()) << "nothing to focus";
  Frame();
  // The selector moves on even though the request for the new board fails, so the user is not
  // stuck on one board.
  Frame(kNextBoard);
  EXPECT_EQ(page->GetSelector(), 6);
  EXPECT_EQ(GuideKind(), ILbWorker::kGuideEmpty) << "the board could not be asked for";
  Press(kView);
  ASSERT_NE(Shown<LbWorkerMyScore>(), nullptr);
  EXPECT_TRUE(Worker()->IsEmpty());
  // The new view takes over the selector reached by the board key, not the one the screen was
  // opened with.
  EXPECT_EQ(Worker()->GetSelector(), 6);
}

}  // namespace
