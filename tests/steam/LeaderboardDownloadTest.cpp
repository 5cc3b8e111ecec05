// Leaderboard downloads and the friends holder on the Steam stand-in: names, rows, own row, failures, time-out, cancel.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "compat/steam/SteamApi.h"
#include "compat/steam/SteamDispatcher.h"
#include "steam/CFriendsLeaderboard.h"
#include "steam/CLeadeboardsDownloadData.h"
#include "tests/steam/LeaderboardFixture.h"

namespace {

using compat::steam::CSteamID;
using compat::steam::FaultKind;
using compat::steam::k_ELeaderboardDataRequestGlobal;
using compat::steam::SteamDispatcher;
using steamtest::LeaderboardFixture;

std::string BoardName(const CLeadeboardsDownloadData& download, int board) {
  char name[CLeadeboardsDownloadData::kNameSize];
  download.GetBoardName(board, name);
  return name;
}

class LeaderboardDownloadTest : public LeaderboardFixture {
 protected:
  void SetUp() override {
    LeaderboardFixture::SetUp();
    WriteBoards(root_);
  }

  // Pumps until the download is no longer busy, at most a few frames.
  static void Settle(CLeadeboardsDownloadData& download) {
    for (int frame = 0; frame < 8 && download.IsBusy(); ++frame) Pump();
    ASSERT_FALSE(download.IsBusy());
  }
};

TEST_F(LeaderboardDownloadTest, EachKindAsksForItsBoardsByName) {
  ASSERT_TRUE(Start());
  struct Case {
    int32_t boardId;
    bool hard;
    int boards;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {5, true, 8, "ClearTimeRank_05_HARD", "LevelupCount_05_HARD"},
      {5, false, 8, "ClearTimeRank_05", "LevelupCount_05"},
      {100, true, 8, "ClearTimeRank_100_HARD", "LevelupCount_100_HARD"},
      {159, false, 4, "MultiClearTime_159", "MultiPK_159"},
      {1000, false, 1, "MULTI_VICTORY", "MULTI_VICTORY"},
      {1001, false, 1, "WEEKLY_EVIL", "WEEKLY_EVIL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(SteamDispatcher::Instance().PendingCount(), 0u);
    std::unique_ptr<CLeadeboardsDownloadData> download = CFriendsLeaderboard::MakeDownload(c.boardId, c.hard);
    // Every board's find is sent by the constructor.
    EXPECT_EQ(SteamDispatcher::Instance().PendingCount(), static_cast<size_t>(c.boards));
    EXPECT_TRUE(download->IsBusy());
    EXPECT_EQ(download->BoardCount(), c.boards);
    EXPECT_EQ(BoardName(*download, 0), c.first);
    EXPECT_EQ(BoardName(*download, c.boards - 1), c.last);
    EXPECT_EQ(BoardName(*download, c.boards), "");
    Settle(*download);
    EXPECT_EQ(SteamDispatcher::Instance().PendingCount(), 0u);
  }
}

TEST_F(LeaderboardDownloadTest, FriendsDownloadHoldsTheUserAndFriendsWithTheOwnRow) {
  ASSERT_TRUE(Start());
  CLeadeboardsDownloadSingle download(5, true);
  Settle(download);
  ASSERT_EQ(download.GetEntryCount(0), 3);
  EXPECT_EQ(download.GetTotalCount(0), 4);
  EXPECT_EQ(download.GetEntry(0, 0)->m_steamIDUser, CSteamID::ForUser(kFriendA));
  EXPECT_EQ(download.GetEntry(0, 0)->m_nGlobalRank, 2);
  const auto* mine = download.GetMyEntry(0);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine, download.GetEntry(0, 1));
  EXPECT_EQ(mine->m_nScore, 70000);
  EXPECT_EQ(mine->m_nGlobalRank, 3);
  // The other boards of the stage exist but hold no rows.
  EXPECT_EQ(download.GetEntryCount(1), 0);
  EXPECT_EQ(download.GetMyEntry(1), nullptr);
  // Indexes outside the rows or the boards read nothing.
  EXPECT_EQ(download.GetEntry(0, -1), nullptr);
  EXPECT_EQ(download.GetEntry(0, 3), nullptr);
  EXPECT_EQ(download.GetEntry(8, 0), nullptr);
  EXPECT_EQ(download.GetEntry(-1, 0), nullptr);
  EXPECT_EQ(download.GetEntryCount(8), 0);
  EXPECT_EQ(download.GetTotalCount(-1), 0);
}

TEST_F(LeaderboardDownloadTest, GlobalRangeWithoutTheUserHasNoOwnRow) {
  ASSERT_TRUE(Start());
  // The user is last of 26; ranks 1 to 10 leave them out.
  CLeadeboardsDownloadVictory top(1000, 1, 10, k_ELeaderboardDataRequestGlobal);
  Settle(top);
  EXPECT_EQ(top.GetEntryCount(0), 10);
  EXPECT_EQ(top.GetTotalCount(0), 26);
  EXPECT_EQ(top.GetEntry(0, 0)->m_nScore, 124);
  EXPECT_EQ(top.GetMyEntry(0), nullptr);
  // One board: the index is not looked at.
  EXPECT_EQ(top.GetEntryCount(3), 10);

  CLeadeboardsDownloadVictory all(1000);
  Settle(all);
  ASSERT_EQ(all.GetEntryCount(0), 26);
  ASSERT_NE(all.GetMyEntry(0), nullptr);
  EXPECT_EQ(all.GetMyEntry(0)->m_nGlobalRank, 26);
}

TEST_F(LeaderboardDownloadTest, BoardsThatCannotBeHadStayEmpty) {
  struct Case {
    const char* fault;  // a call made to fail, or none
    FaultKind kind;
  };
  const Case cases[] = {
      {nullptr, FaultKind::None},                            // boards Steam does not have
      {"FindLeaderboard", FaultKind::Fail},                  // no call handle
      {"FindLeaderboard", FaultKind::IoFailure},             // an answer with the I/O flag
      {"DownloadLeaderboardEntries", FaultKind::Fail},       // found, but no download
      {"DownloadLeaderboardEntries", FaultKind::IoFailure},  // a failed download
      {"GetDownloadedLeaderboardEntry", FaultKind::Fail},    // rows that cannot be read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault != nullptr ? c.fault : "missing board");
    options_.faults.clear();
    if (c.fault != nullptr) options_.faults[c.fault] = {c.kind, 0};
    Restart();
    CLeadeboardsDownloadSingle download(c.fault != nullptr ? 5 : 75, true);
    Settle(download);
    for (int board = 0; board < CLeadeboardsDownloadSingle::kBoards; ++board) {
      if (c.kind == FaultKind::Fail && std::string(c.fault) == "GetDownloadedLeaderboardEntry" && board == 0) {
        // The rows arrive, but none could be read: no own row among them.
        EXPECT_EQ(download.GetEntryCount(0), 3);
        EXPECT_EQ(download.GetEntry(0, 0)->m_steamIDUser, CSteamID());
      } else {
        EXPECT_EQ(download.GetEntryCount(board), 0);
        EXPECT_EQ(download.GetEntry(board, 0), nullptr);
      }
      EXPECT_EQ(download.GetMyEntry(board), nullptr);
    }
  }
}

TEST_F(LeaderboardDownloadTest, AnUnansweredRequestIsGivenUpAfterSixtySeconds) {
  options_.faults["FindLeaderboard"] = {FaultKind::Never, 0};
  ASSERT_TRUE(Start());
  CLeadeboardsDownloadMulti download(150);
  Pump(3);
  clock_.Advance(59999);
  EXPECT_TRUE(download.IsBusy());
  clock_.Advance(1);
  EXPECT_FALSE(download.IsBusy());
  EXPECT_FALSE(download.IsBusy());
  EXPECT_EQ(download.GetEntryCount(0), 0);
}

TEST_F(LeaderboardDownloadTest, AskingAgainKeepsAYoungRequestAndReplacesAnOldOne) {
  options_.faults["FindLeaderboard"] = {FaultKind::Never, 0};
  ASSERT_TRUE(Start());
  CLeaderboardDownload board;
  EXPECT_TRUE(board.Request("ClearTimeRank_05_HARD", compat::steam::k_ELeaderboardDataRequestFriends, 0, 100));
  clock_.Advance(30000);
  EXPECT_FALSE(board.Request("ClearTimeRank_05_HARD", k_ELeaderboardDataRequestGlobal, 1, 10));
  EXPECT_EQ(board.Kind(), compat::steam::k_ELeaderboardDataRequestFriends);
  EXPECT_TRUE(board.IsPending());
  clock_.Advance(30000);
  // Past the guard the old find is cancelled and a new one sent, which is answered.
  compat::steam::ClearFaults();
  EXPECT_TRUE(board.Request("ClearTimeRank_05_HARD", k_ELeaderboardDataRequestGlobal, 1, 10));
  EXPECT_EQ(board.Kind(), k_ELeaderboardDataRequestGlobal);
  Pump(2);
  EXPECT_FALSE(board.IsPending());
  EXPECT_EQ(board.GetEntryCount(), 4);
  EXPECT_EQ(board.GetEntry(0)->m_nScore, 50000);
}

TEST_F(LeaderboardDownloadTest, DeletingCancelsWhatIsInFlight) {
  ASSERT_TRUE(Start());
  // Deleted while finding, and while downloading: no handler runs afterwards
  // (the sanitizer build sees any call into freed memory).
  auto finding = std::make_unique<CLeadeboardsDownloadSingle>(5, true);
  finding.reset();
  Pump(3);
  auto downloading = std::make_unique<CLeadeboardsDownloadSingle>(5, true);
  Pump();
  ASSERT_TRUE(downloading->IsBusy());
  downloading.reset();
  Pump(3);
  // A download made afterwards gets its own rows only.
  CLeadeboardsDownloadSingle fresh(5, true);
  Settle(fresh);
  EXPECT_EQ(fresh.GetEntryCount(0), 3);
}

// The holder ----------------------------------------------------------------

class FriendsLeaderboardTest : public LeaderboardDownloadTest {};

TEST_F(FriendsLeaderboardTest, BoardIdsMapToTheirDownloads) {
  ASSERT_TRUE(Start());
  struct Case {
    int32_t boardId;
    bool hard;
    const char* firstBoard;
    int boards;
  };
  const Case cases[] = {
      {5, true, "ClearTimeRank_05_HARD", 8},    {5, false, "ClearTimeRank_05", 8},
      {0, true, "ClearTimeRank_00_HARD", 8},    {60, false, "ClearTimeRank_60", 8},
      {100, true, "ClearTimeRank_100_HARD", 8}, {101, true, "ClearTimeRank_101", 8},
      {75, true, "ClearTimeRank_00", 8},        {149, true, "ClearTimeRank_00", 8},
      {-4, true, "ClearTimeRank_00", 8},        {150, true, "MultiClearTime_150", 4},
      {155, false, "MultiClearTime_155", 4},    {1000, true, "MULTI_VICTORY", 1},
      {1001, true, "WEEKLY_EVIL", 1},
  };
  CFriendsLeaderboard holder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boardId);
    const size_t before = SteamDispatcher::Instance().PendingCount();
    ASSERT_TRUE(holder.Request(c.boardId, c.hard));
    EXPECT_EQ(holder.BoardId(), c.boardId);
    ASSERT_NE(holder.Download(), nullptr);
    EXPECT_EQ(BoardName(*holder.Download(), 0), c.firstBoard);
    EXPECT_EQ(holder.Download()->BoardCount(), c.boards);
    EXPECT_EQ(SteamDispatcher::Instance().PendingCount() - before, static_cast<size_t>(c.boards));
  }
}

TEST_F(FriendsLeaderboardTest, UpdateWaitsForTheRowsAndTheOwnRowFollows) {
  ASSERT_TRUE(Start());
  CFriendsLeaderboard holder;
  EXPECT_TRUE(holder.Update());  // nothing held
  EXPECT_EQ(holder.GetMyEntry(), nullptr);
  ASSERT_TRUE(holder.Request(5, true));
  EXPECT_FALSE(holder.Update());
  Pump();
  EXPECT_FALSE(holder.Update());
  Pump();
  EXPECT_TRUE(holder.Update());
  ASSERT_NE(holder.GetMyEntry(), nullptr);
  EXPECT_EQ(holder.GetMyEntry()->m_nScore, 70000);
  EXPECT_EQ(holder.Download()->GetEntryCount(0), 3);

  // The ranked victories are the global top rows, the user last of them.
  ASSERT_TRUE(holder.Request(1000, false));
  while (!holder.Update()) Pump();
  EXPECT_EQ(holder.Download()->GetEntryCount(0), 26);
  ASSERT_NE(holder.GetMyEntry(), nullptr);
  EXPECT_EQ(holder.GetMyEntry()->m_nGlobalRank, 26);

  holder.ReleaseDownload();
  EXPECT_EQ(holder.Download(), nullptr);
  EXPECT_TRUE(holder.Update());
}

TEST_F(FriendsLeaderboardTest, LoggedOffHoldsNothing) {
  ASSERT_TRUE(Start());
  CFriendsLeaderboard holder;
  ASSERT_TRUE(holder.Request(5, true));
  compat::steam::standin::SetLoggedOn(false);
  EXPECT_FALSE(holder.Request(7, false));
  EXPECT_EQ(holder.Download(), nullptr);
  EXPECT_TRUE(holder.Update());
  EXPECT_EQ(holder.GetMyEntry(), nullptr);
  Pump(3);  // the dropped request's answers reach nobody
}

}  // namespace
