// Leaderboards: only the game's boards, keep-best by sort order, ranked downloads, accounts sharing a board file, damaged files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "SteamFixture.h"
#include "compat/steam/LeaderboardCatalog.h"
#include "tools/writers/AccountsFileWriter.h"
#include "tools/writers/LeaderboardFileWriter.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_leaderboards_test {
namespace {

using namespace compat::steam;
using steamtest::Answer;
using steamtest::Await;
using steamtest::SteamFixture;

class SteamLeaderboards : public SteamFixture {
 protected:
  void Put(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
    const auto path = root_ / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  static SteamLeaderboard_t Find(const char* name) {
    const auto answer = Await<LeaderboardFindResult_t>(SteamUserStats()->FindLeaderboard(name));
    EXPECT_TRUE(answer.arrived);
    return answer.result.m_bLeaderboardFound != 0 ? answer.result.m_hSteamLeaderboard : 0;
  }

  static LeaderboardScoreUploaded_t Upload(SteamLeaderboard_t board, int32_t score,
                                           ELeaderboardUploadScoreMethod method = k_ELeaderboardUploadScoreMethodKeepBest) {
    // Other processes may hold the boards' lock for a while: the answer comes once it is free.
    const auto answer = Await<LeaderboardScoreUploaded_t>(
        SteamUserStats()->UploadLeaderboardScore(board, method, score, nullptr, 0), 20000, std::chrono::milliseconds(1));
    EXPECT_TRUE(answer.arrived);
    EXPECT_FALSE(answer.ioFailure);
    return answer.result;
  }

  struct Row {
    uint32_t account;
    int rank;
    int32_t score;
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& row) {
      return out << "{" << row.account << ", #" << row.rank << ", " << row.score << "}";
    }
  };

  static std::vector<Row> Download(SteamLeaderboard_t board, ELeaderboardDataRequest kind, int start, int end) {
    const auto answer =
        Await<LeaderboardScoresDownloaded_t>(SteamUserStats()->DownloadLeaderboardEntries(board, kind, start, end));
    EXPECT_TRUE(answer.arrived);
    std::vector<Row> rows;
    for (int i = 0; i < answer.result.m_cEntryCount; ++i) {
      LeaderboardEntry_t entry{};
      EXPECT_TRUE(SteamUserStats()->GetDownloadedLeaderboardEntry(answer.result.m_hSteamLeaderboardEntries, i, &entry,
                                                                  nullptr, 0));
      rows.push_back({entry.m_steamIDUser.GetAccountID(), entry.m_nGlobalRank, entry.m_nScore});
    }
    LeaderboardEntry_t past{};
    EXPECT_FALSE(SteamUserStats()->GetDownloadedLeaderboardEntry(answer.result.m_hSteamLeaderboardEntries,
                                                                 answer.result.m_cEntryCount, &past, nullptr, 0));
    EXPECT_FALSE(
        SteamUserStats()->GetDownloadedLeaderboardEntry(answer.result.m_hSteamLeaderboardEntries, -1, &past, nullptr, 0));
    return rows;
  }

  std::filesystem::path BoardPath(const std::string& name) const { return root_ / "leaderboards" / name; }
};

TEST_F(SteamLeaderboards, OnlyTheGamesBoardsAreFoundAndNothingCreatesOne) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* name;
    ELeaderboardSortMethod sort;  // None: not a board of the game
  };
  const Case cases[] = {
      {"ClearTimeRank_00", k_ELeaderboardSortMethodAscending},
      {"ClearTimeRank_05_HARD", k_ELeaderboardSortMethodAscending},
      {"LowestLevel_100", k_ELeaderboardSortMethodAscending},
      {"LeastSteps_101_HARD", k_ELeaderboardSortMethodAscending},
      {"HighestGold_60", k_ELeaderboardSortMethodDescending},
      {"LevelupCount_33", k_ELeaderboardSortMethodDescending},
      {"MultiClearTime_150", k_ELeaderboardSortMethodAscending},
      {"MultiLevel_152", k_ELeaderboardSortMethodDescending},
      {"MultiPK_159", k_ELeaderboardSortMethodDescending},
      {"MULTI_VICTORY", k_ELeaderboardSortMethodDescending},
      {"WEEKLY_EVIL", k_ELeaderboardSortMethodDescending},
      {"ClearTimeRank_61", k_ELeaderboardSortMethodNone},
      {"ClearTimeRank_5", k_ELeaderboardSortMethodNone},
      {"MultiClearTime_150_HARD", k_ELeaderboardSortMethodNone},
      {"MultiPK_160", k_ELeaderboardSortMethodNone},
      {"", k_ELeaderboardSortMethodNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SteamLeaderboard_t board = Find(c.name);
    if (c.sort == k_ELeaderboardSortMethodNone) {
      EXPECT_EQ(board, 0u);
      continue;
    }
    ASSERT_NE(board, 0u);
    EXPECT_EQ(Find(c.name), board);  // stable
    EXPECT_STREQ(SteamUserStats()->GetLeaderboardName(board), c.name);
    EXPECT_EQ(SteamUserStats()->GetLeaderboardSortMethod(board), c.sort);
    EXPECT_EQ(SteamUserStats()->GetLeaderboardEntryCount(board), 0);
    EXPECT_TRUE(Download(board, k_ELeaderboardDataRequestGlobal, 1, 10).empty());
  }
  EXPECT_EQ(Find(nullptr), 0u);
  EXPECT_EQ(BuiltInLeaderboards().size(), 8u * 63 * 2 + 4 * 10 + 2);

  // No handle beyond the game's boards takes an upload, and reading a board writes nothing.
  const auto unknown = static_cast<SteamLeaderboard_t>(BuiltInLeaderboards().size() + 1);
  for (SteamLeaderboard_t board : {SteamLeaderboard_t{0}, unknown}) {
    EXPECT_EQ(SteamUserStats()->UploadLeaderboardScore(board, k_ELeaderboardUploadScoreMethodKeepBest, 1, nullptr, 0),
              k_uAPICallInvalid);
    EXPECT_EQ(SteamUserStats()->AttachLeaderboardUGC(board, 5), k_uAPICallInvalid);
    EXPECT_EQ(SteamUserStats()->DownloadLeaderboardEntries(board, k_ELeaderboardDataRequestGlobal, 1, 5),
              k_uAPICallInvalid);
    EXPECT_STREQ(SteamUserStats()->GetLeaderboardName(board), "");
  }
  EXPECT_FALSE(std::filesystem::exists(root_ / "leaderboards"));
}

TEST_F(SteamLeaderboards, UploadsKeepTheBestByTheBoardsSortOrder) {
  ASSERT_TRUE(Start());
  struct Step {
    const char* board;
    int32_t score;
    ELeaderboardUploadScoreMethod method;
    bool changed;
    int32_t kept;
  };
  constexpr auto kKeep = k_ELeaderboardUploadScoreMethodKeepBest;
  constexpr auto kForce = k_ELeaderboardUploadScoreMethodForceUpdate;
  const Step steps[] = {
      {"ClearTimeRank_03", 50000, kKeep, true, 50000},  {"ClearTimeRank_03", 60000, kKeep, false, 50000},
      {"ClearTimeRank_03", 50000, kKeep, false, 50000}, {"ClearTimeRank_03", 42000, kKeep, true, 42000},
      {"ClearTimeRank_03", 90000, kForce, true, 90000}, {"HighestGold_03", 300, kKeep, true, 300},
      {"HighestGold_03", 200, kKeep, false, 300},       {"HighestGold_03", 301, kKeep, true, 301},
      {"MULTI_VICTORY", -5, kKeep, true, -5},           {"MULTI_VICTORY", 0, kKeep, true, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.board) + " " + std::to_string(step.score));
    const SteamLeaderboard_t board = Find(step.board);
    const auto result = Upload(board, step.score, step.method);
    EXPECT_EQ(result.m_bSuccess, 1);
    EXPECT_EQ(result.m_hSteamLeaderboard, board);
    EXPECT_EQ(result.m_nScore, step.score);
    EXPECT_EQ(result.m_bScoreChanged, step.changed ? 1 : 0);
    EXPECT_EQ(result.m_nGlobalRankNew, 1);
    const auto rows = Download(board, k_ELeaderboardDataRequestGlobal, 1, 5);
    EXPECT_EQ(rows, (std::vector<Row>{{7, 1, step.kept}}));
  }
}

// 25 accounts on one board: ranks best first, ties by who came first, the
// three kinds of download and their ranges.
TEST_F(SteamLeaderboards, DownloadsAreBestFirstWithGlobalRanks) {
  hgtools::LeaderboardFileWriter board("ClearTimeRank_00");
  for (uint32_t account = 1; account <= 25; ++account) {
    board.Add(account, static_cast<int32_t>(100000 - 1000 * account));  // account 25 is the fastest
  }
  Put(board.RelativePath(), board.Bytes());
  Put(hgtools::AccountsFileWriter::RelativePath(),
      hgtools::AccountsFileWriter().Add(13, "Thirteen", {2, 24}).Add(9, "Nine", {13}).Bytes());
  options_.accountId = 13;  // rank 13
  ASSERT_TRUE(Start());
  const SteamLeaderboard_t handle = Find("ClearTimeRank_00");
  EXPECT_EQ(SteamUserStats()->GetLeaderboardEntryCount(handle), 25);
  const auto rank = [](int r) { return Row{static_cast<uint32_t>(26 - r), r, 100000 - 1000 * (26 - r)}; };

  struct Case {
    ELeaderboardDataRequest kind;
    int start;
    int end;
    std::vector<int> ranks;
  };
  const Case cases[] = {
      {k_ELeaderboardDataRequestGlobal, 1, 3, {1, 2, 3}},
      {k_ELeaderboardDataRequestGlobal, 0, 2, {1, 2}},
      {k_ELeaderboardDataRequestGlobal, 23, 100, {23, 24, 25}},
      {k_ELeaderboardDataRequestGlobal, 26, 30, {}},
      {k_ELeaderboardDataRequestGlobal, 5, 4, {}},
      {k_ELeaderboardDataRequestGlobalAroundUser, -2, 2, {11, 12, 13, 14, 15}},
      {k_ELeaderboardDataRequestGlobalAroundUser, 0, 0, {13}},
      {k_ELeaderboardDataRequestGlobalAroundUser, -20, -11, {1, 2}},
      {k_ELeaderboardDataRequestGlobalAroundUser, 11, 20, {24, 25}},
      // Friends: the user and their friends (both ways), whatever the range.
      {k_ELeaderboardDataRequestFriends, 0, 0, {2, 13, 17, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.start << ".." << c.end);
    std::vector<Row> expected;
    for (int r : c.ranks) {
      expected.push_back(rank(r));
    }
    EXPECT_EQ(Download(handle, c.kind, c.start, c.end), expected);
  }

  // Reaching a score another row holds ranks below it; the tie stays in that order.
  const auto tied = Upload(handle, rank(5).score);
  EXPECT_EQ(tied.m_nGlobalRankPrevious, 13);
  EXPECT_EQ(tied.m_nGlobalRankNew, 6);
  EXPECT_EQ(Download(handle, k_ELeaderboardDataRequestGlobal, 5, 7),
            (std::vector<Row>{rank(5), {13, 6, rank(5).score}, {20, 7, rank(6).score}}));

  // A user without a row sees nobody around them.
  options_.accountId = 40;
  Restart();
  EXPECT_TRUE(Download(Find("ClearTimeRank_00"), k_ELeaderboardDataRequestGlobalAroundUser, -5, 5).empty());
}

TEST_F(SteamLeaderboards, TwoAccountsShareOneBoardFile) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Upload(Find("HighestGold_07"), 500).m_nGlobalRankNew, 1);

  options_.accountId = 8;
  Restart();
  const SteamLeaderboard_t board = Find("HighestGold_07");
  const auto result = Upload(board, 900);
  EXPECT_EQ(result.m_nGlobalRankPrevious, 0);
  EXPECT_EQ(result.m_nGlobalRankNew, 1);
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestGlobal, 1, 10), (std::vector<Row>{{8, 1, 900}, {7, 2, 500}}));

  options_.accountId = 7;
  Restart();
  const auto again = Upload(Find("HighestGold_07"), 1000);
  EXPECT_EQ(again.m_nGlobalRankPrevious, 2);
  EXPECT_EQ(again.m_nGlobalRankNew, 1);
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestGlobal, 1, 10), (std::vector<Row>{{7, 1, 1000}, {8, 2, 900}}));
  // The friends of a user with no friends are the user alone.
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestFriends, 1, 10), (std::vector<Row>{{7, 1, 1000}}));
}

// Game processes uploading at once each read, change and write the board
// under its lock, so none loses another's row.
TEST_F(SteamLeaderboards, ProcessesUploadingAtOnceKeepEveryRow) {
  constexpr uint32_t kProcesses = 6;
  std::vector<pid_t> children;
  for (uint32_t i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      options_.accountId = 100 + i;
      bool good = Start();
      const auto board = good ? Find("ClearCount_04") : 0;
      for (int32_t score = 1; good && score <= 20; ++score) {
        good = Upload(board, score).m_bSuccess == 1;
      }
      SteamAPI_Shutdown();
      _exit(good ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_TRUE(Start());
  const auto rows = Download(Find("ClearCount_04"), k_ELeaderboardDataRequestGlobal, 1, 100);
  ASSERT_EQ(rows.size(), kProcesses);
  for (const Row& row : rows) {
    EXPECT_EQ(row.score, 20);
  }
}

TEST_F(SteamLeaderboards, AShareIsAttachedToTheUsersRowOnly) {
  ASSERT_TRUE(Start());
  const SteamLeaderboard_t board = Find("ClearTimeRank_02");
  const auto attach = [&](UGCHandle_t file) {
    const auto answer = Await<LeaderboardUGCSet_t>(SteamUserStats()->AttachLeaderboardUGC(board, file));
    EXPECT_TRUE(answer.arrived);
    EXPECT_EQ(answer.result.m_hSteamLeaderboard, board);
    return answer.result.m_eResult;
  };
  EXPECT_EQ(attach(0x1234), k_EResultFail);  // no row yet
  Upload(board, 70000);
  EXPECT_EQ(attach(0x1234), k_EResultOK);
  Upload(board, 65000);  // a better time keeps the file attached until the game attaches the new one
  const auto rows = Await<LeaderboardScoresDownloaded_t>(
      SteamUserStats()->DownloadLeaderboardEntries(board, k_ELeaderboardDataRequestFriends, 0, 0));
  LeaderboardEntry_t entry{};
  ASSERT_TRUE(SteamUserStats()->GetDownloadedLeaderboardEntry(rows.result.m_hSteamLeaderboardEntries, 0, &entry,
                                                              nullptr, 0));
  EXPECT_EQ(entry.m_hUGC, 0x1234u);
  EXPECT_EQ(entry.m_nScore, 65000);
  EXPECT_EQ(entry.m_cDetails, 0);
}

// A call result of any type: whether it came and with which flag.
struct AnyAnswer final : CCallbackBase {
  void Run(const void*, size_t, bool ioFailure, SteamAPICall_t) override {
    ++count;
    io = ioFailure;
  }
  int count = 0;
  bool io = false;
};

TEST_F(SteamLeaderboards, EveryNewCallHonoursItsFaults) {
  const std::pair<const char*, std::function<SteamAPICall_t()>> calls[] = {
      {"FindLeaderboard", [] { return SteamUserStats()->FindLeaderboard("ClearTimeRank_00"); }},
      {"DownloadLeaderboardEntries",
       [] { return SteamUserStats()->DownloadLeaderboardEntries(1, k_ELeaderboardDataRequestGlobal, 1, 10); }},
      {"UploadLeaderboardScore",
       [] {
         return SteamUserStats()->UploadLeaderboardScore(1, k_ELeaderboardUploadScoreMethodKeepBest, 1, nullptr, 0);
       }},
      {"AttachLeaderboardUGC", [] { return SteamUserStats()->AttachLeaderboardUGC(1, 5); }},
      {"FileShare", [] { return SteamRemoteStorage()->FileShare("ghost0"); }},
      {"UGCDownload", [] { return SteamRemoteStorage()->UGCDownload(5, 0); }},
  };
  ASSERT_TRUE(Start());
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("ghost0", "g", 1));
  for (const auto& [name, start] : calls) {
    SCOPED_TRACE(name);
    struct Case {
      Fault fault;
      int arrivesAfter;  // frames; 0 never
      bool io;
    };
    const Case cases[] = {
        {{FaultKind::None, 0}, 1, false},
        {{FaultKind::Late, 3}, 4, false},
        {{FaultKind::Never, 0}, 0, false},
        {{FaultKind::IoFailure, 0}, 1, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.fault.kind));
      SetFault(name, c.fault);
      AnyAnswer answer;
      const SteamAPICall_t call = start();
      ASSERT_NE(call, k_uAPICallInvalid);
      SteamAPI_RegisterCallResult(&answer, call);
      for (int frame = 1; frame <= 6; ++frame) {
        SteamAPI_RunCallbacks();
        EXPECT_EQ(answer.count, c.arrivesAfter != 0 && frame >= c.arrivesAfter ? 1 : 0) << "frame " << frame;
      }
      EXPECT_EQ(answer.io, c.io);
      SteamAPI_UnregisterCallResult(&answer, call);
    }
    SetFault(name, {FaultKind::Fail, 0});
    EXPECT_EQ(start(), k_uAPICallInvalid);
    SetFault(name, {});
  }
}

TEST_F(SteamLeaderboards, FailingCallsChangeNothing) {
  ASSERT_TRUE(Start());
  const SteamLeaderboard_t board = Find("LeastSteps_09");
  Upload(board, 300);
  const auto downloaded = Await<LeaderboardScoresDownloaded_t>(
      SteamUserStats()->DownloadLeaderboardEntries(board, k_ELeaderboardDataRequestGlobal, 1, 1));
  const SteamLeaderboardEntries_t entries = downloaded.result.m_hSteamLeaderboardEntries;
  LeaderboardEntry_t entry{};

  SetFault("UploadLeaderboardScore", {FaultKind::IoFailure, 0});
  const auto failed = Await<LeaderboardScoreUploaded_t>(
      SteamUserStats()->UploadLeaderboardScore(board, k_ELeaderboardUploadScoreMethodKeepBest, 100, nullptr, 0));
  EXPECT_TRUE(failed.ioFailure);
  EXPECT_EQ(failed.result.m_bSuccess, 0);
  SetFault("AttachLeaderboardUGC", {FaultKind::IoFailure, 0});
  EXPECT_EQ(Await<LeaderboardUGCSet_t>(SteamUserStats()->AttachLeaderboardUGC(board, 9)).result.m_eResult,
            k_EResultIOFailure);
  SetFault("DownloadLeaderboardEntries", {FaultKind::IoFailure, 0});
  EXPECT_EQ(Await<LeaderboardScoresDownloaded_t>(
                SteamUserStats()->DownloadLeaderboardEntries(board, k_ELeaderboardDataRequestGlobal, 1, 1))
                .result.m_hSteamLeaderboardEntries,
            0u);
  SetFault("FindLeaderboard", {FaultKind::IoFailure, 0});
  EXPECT_EQ(Await<LeaderboardFindResult_t>(SteamUserStats()->FindLeaderboard("LeastSteps_09")).result.m_bLeaderboardFound,
            0);
  SetFault("GetDownloadedLeaderboardEntry", {FaultKind::Fail, 0});
  EXPECT_FALSE(SteamUserStats()->GetDownloadedLeaderboardEntry(entries, 0, &entry, nullptr, 0));
  SetFault("GetLeaderboardEntryCount", {FaultKind::Fail, 0});
  EXPECT_EQ(SteamUserStats()->GetLeaderboardEntryCount(board), 0);
  ClearFaults();

  // Logged off, the calls that need the network answer with the I/O-failure flag.
  standin::SetLoggedOn(false);
  EXPECT_TRUE(Await<LeaderboardFindResult_t>(SteamUserStats()->FindLeaderboard("LeastSteps_09")).ioFailure);
  const auto offline = Await<LeaderboardScoreUploaded_t>(
      SteamUserStats()->UploadLeaderboardScore(board, k_ELeaderboardUploadScoreMethodKeepBest, 100, nullptr, 0));
  EXPECT_TRUE(offline.ioFailure);
  EXPECT_EQ(offline.result.m_bSuccess, 0);
  EXPECT_TRUE(Await<LeaderboardScoresDownloaded_t>(
                  SteamUserStats()->DownloadLeaderboardEntries(board, k_ELeaderboardDataRequestGlobal, 1, 1))
                  .ioFailure);
  const auto attach = Await<LeaderboardUGCSet_t>(SteamUserStats()->AttachLeaderboardUGC(board, 9));
  EXPECT_TRUE(attach.ioFailure);
  EXPECT_EQ(attach.result.m_eResult, k_EResultNoConnection);
  standin::SetLoggedOn(true);

  ASSERT_TRUE(SteamUserStats()->GetDownloadedLeaderboardEntry(entries, 0, &entry, nullptr, 0));  // kept
  EXPECT_EQ(Download(board, k_ELeaderboardDataRequestGlobal, 1, 5), (std::vector<Row>{{7, 1, 300}}));
  EXPECT_EQ(entry.m_hUGC, k_UGCHandleInvalid);
}

TEST_F(SteamLeaderboards, DamagedBoardFilesAreEmptyWithOneLogLineUntilTheNextUpload) {
  hgtools::LeaderboardFileWriter good("HighestGold_01");
  good.Add(3, 10).Add(4, 20);
  const std::vector<uint8_t> bytes = good.Bytes();
  LeaderboardFileHeader header{};
  std::memcpy(header.name, "HighestGold_01", 15);
  header.sortMethod = k_ELeaderboardSortMethodDescending;
  const auto withHeader = [&](LeaderboardFileHeader h, std::vector<LeaderboardFileEntry> rows) {
    std::vector<unsigned char> payload(reinterpret_cast<const unsigned char*>(&h),
                                       reinterpret_cast<const unsigned char*>(&h) + sizeof h);
    for (const auto& row : rows) {
      payload.insert(payload.end(), reinterpret_cast<const unsigned char*>(&row),
                     reinterpret_cast<const unsigned char*>(&row) + sizeof row);
    }
    return SealedFile::Seal(LeaderboardFile::kMagic, LeaderboardFile::kVersion, payload);
  };
  auto tooMany = header;
  tooMany.entryCount = 0x10000000;
  auto oneMissing = header;
  oneMissing.entryCount = 3;
  auto unsorted = header;
  unsorted.sortMethod = 7;
  auto unterminated = header;
  std::memset(unterminated.name, 'A', sizeof unterminated.name);
  auto otherBoard = header;
  std::memcpy(otherBoard.name, "HighestGold_02", 15);
  auto twice = header;
  twice.entryCount = 2;
  auto ascending = header;
  ascending.sortMethod = k_ELeaderboardSortMethodAscending;
  const std::vector<std::vector<uint8_t>> damaged = {
      {},
      std::vector<uint8_t>(bytes.begin(), bytes.end() - 5),
      {bytes.begin(), bytes.begin() + 20},
      withHeader(tooMany, {{3, 10, 0}}),
      withHeader(oneMissing, {{3, 10, 0}, {4, 20, 0}}),
      withHeader(unsorted, {}),
      withHeader(unterminated, {}),
      withHeader(otherBoard, {}),
      withHeader(twice, {{3, 10, 0}, {3, 20, 0}}),
      withHeader(ascending, {}),
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    Put(good.RelativePath(), damaged[i]);
    log_.clear();
    ASSERT_TRUE(Start());
    const SteamLeaderboard_t board = Find("HighestGold_01");
    ASSERT_NE(board, 0u);
    EXPECT_EQ(SteamUserStats()->GetLeaderboardEntryCount(board), 0);
    EXPECT_TRUE(Download(board, k_ELeaderboardDataRequestGlobal, 1, 10).empty());
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(Upload(board, 5).m_nGlobalRankNew, 1);  // the upload replaces the damaged file
    EXPECT_EQ(Download(board, k_ELeaderboardDataRequestGlobal, 1, 10), (std::vector<Row>{{7, 1, 5}}));
    SteamAPI_Shutdown();
  }
  // The good file reads as written, best first.
  Put(good.RelativePath(), bytes);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Download(Find("HighestGold_01"), k_ELeaderboardDataRequestGlobal, 1, 10),
            (std::vector<Row>{{4, 1, 20}, {3, 2, 10}}));
}

}  // namespace
}  // namespace steam_leaderboards_test
