// The stand-in's files against real processes: one game per account, concurrent uploads, kill -9 mid-write, damaged files of every kind, locks held by others.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "SteamFixture.h"
#include "compat/steam/SharedFile.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_durability_test {
namespace {

using namespace compat::steam;
using steamtest::Await;
using steamtest::SteamFixture;
namespace fs = std::filesystem;

constexpr const char* kBoard = "ClearCount_04";
constexpr auto kPause = std::chrono::milliseconds(1);
constexpr int kPatientFrames = 20000;  // another process's lock is free long before

// What a check found, for the figures the suite prints.
struct Figures {
  int processes = 0;
  int writes = 0;
  int kills = 0;
  int damagedFiles = 0;
  int lost = 0;
};
Figures g_figures;

class SteamDurability : public SteamFixture {
 protected:
  static void TearDownTestSuite() {
    std::printf("stand-in durability: %d processes, %d writes, %d kills, %d damaged files tried, lost: %d\n",
                g_figures.processes, g_figures.writes, g_figures.kills, g_figures.damagedFiles, g_figures.lost);
  }

  // Runs `body` in `count` child processes at once (each told its number);
  // true when every one ended with true.
  static bool InChildren(int count, const std::function<bool(int)>& body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        _exit(body(i) ? 0 : 1);
      }
      children.push_back(child);
    }
    g_figures.processes += count;
    bool allGood = true;
    for (pid_t child : children) {
      int status = 0;
      allGood = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allGood;
    }
    return allGood;
  }

  // The helpers below are also used by the tables of file kinds outside the fixture.
 public:
  static SteamLeaderboard_t Board() {
    return Await<LeaderboardFindResult_t>(SteamUserStats()->FindLeaderboard(kBoard)).result.m_hSteamLeaderboard;
  }

  static bool Upload(int32_t score) {
    const auto answer = Await<LeaderboardScoreUploaded_t>(
        SteamUserStats()->UploadLeaderboardScore(Board(), k_ELeaderboardUploadScoreMethodForceUpdate, score, nullptr, 0),
        kPatientFrames, kPause);
    return answer.arrived && answer.result.m_bSuccess == 1;
  }

  static UGCHandle_t Share(const char* name) {
    const auto answer = Await<RemoteStorageFileShareResult_t>(SteamRemoteStorage()->FileShare(name), kPatientFrames,
                                                              kPause);
    return answer.arrived && answer.result.m_eResult == k_EResultOK ? answer.result.m_hFile : k_UGCHandleInvalid;
  }

  // The rows of the board: account to score.
  static std::map<uint32_t, int32_t> Rows() {
    const auto answer = Await<LeaderboardScoresDownloaded_t>(
        SteamUserStats()->DownloadLeaderboardEntries(Board(), k_ELeaderboardDataRequestGlobal, 1, 1000));
    std::map<uint32_t, int32_t> rows;
    for (int i = 0; i < answer.result.m_cEntryCount; ++i) {
      LeaderboardEntry_t entry{};
      SteamUserStats()->GetDownloadedLeaderboardEntry(answer.result.m_hSteamLeaderboardEntries, i, &entry, nullptr, 0);
      rows[entry.m_steamIDUser.GetAccountID()] = entry.m_nScore;
    }
    return rows;
  }

  // A shared file's content as another download of it reads it; empty when it cannot be.
  static std::string Downloaded(UGCHandle_t handle) {
    const auto answer = Await<RemoteStorageDownloadUGCResult_t>(SteamRemoteStorage()->UGCDownload(handle, 0));
    std::string content(static_cast<size_t>(std::max(0, answer.result.m_nSizeInBytes)), '\0');
    if (answer.result.m_eResult != k_EResultOK) {
      return {};
    }
    SteamRemoteStorage()->UGCRead(handle, content.data(), static_cast<int32_t>(content.size()), 0, k_EUGCRead_Close);
    return content;
  }

  static std::string CloudText(const char* name) {
    std::string text(64, '\0');
    text.resize(static_cast<size_t>(SteamRemoteStorage()->FileRead(name, text.data(), 64)));
    return text;
  }

  static int32_t Stat(const char* name) {
    int32_t value = -1;
    SteamUserStats()->GetStat(name, &value);
    return value;
  }

  static bool Achieved(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "ACHIEVEMENT_%02d", id);
    bool achieved = false;
    return SteamUserStats()->GetAchievement(name, &achieved) && achieved;
  }

  // Every file in the tree under `folder`, with its size.
  static std::map<std::string, uintmax_t> Listing(const fs::path& folder) {
    std::map<std::string, uintmax_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      std::error_code error;
      files[entry.path().string()] = entry.is_regular_file() ? entry.file_size(error) : 0;
    }
    return files;
  }

  static size_t CountNamed(const fs::path& folder, std::string_view prefix) {
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      count += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
    }
    return count;
  }

 protected:
  bool Logged(std::string_view words) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) { return line.find(words) != std::string::npos; });
  }
};

// A second process on an account the first holds says so once and runs as a
// user who is not logged on, leaving the account's files as they were.
TEST_F(SteamDurability, ASecondProcessOnOneAccountRunsLoggedOffAndTouchesNothing) {
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    bool good = Start() && SteamRemoteStorage()->FileWrite("QDVSAVEDATA", "mine", 4) &&
                SteamUserStats()->SetAchievement("ACHIEVEMENT_05") && SteamUserStats()->StoreStats();
    char byte = good ? 1 : 0;
    good = write(ready[1], &byte, 1) == 1 && read(done[0], &byte, 1) == 1 && good;
    SteamAPI_Shutdown();
    _exit(good ? 0 : 1);
  }
  ++g_figures.processes;
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  const auto before = Listing(AccountFolder());

  ASSERT_TRUE(Start());
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_TRUE(Logged("in use by another game process"));
  EXPECT_FALSE(SteamUser()->BLoggedOn());
  EXPECT_TRUE(standin::AccountFolder().empty());
  EXPECT_FALSE(SteamRemoteStorage()->FileExists("QDVSAVEDATA"));
  EXPECT_FALSE(SteamRemoteStorage()->FileWrite("QDVSAVEDATA", "theirs", 6));
  SteamUserStats()->SetStat("TotalPlayNum", 1);
  EXPECT_FALSE(SteamUserStats()->StoreStats());
  SteamAPI_Shutdown();
  EXPECT_EQ(Listing(AccountFolder()), before);

  ASSERT_EQ(write(done[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Once the first has ended the account is free again, as it left it.
  log_.clear();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(SteamUser()->BLoggedOn());
  EXPECT_EQ(CloudText("QDVSAVEDATA"), "mine");
  EXPECT_TRUE(Achieved(5));
  EXPECT_TRUE(log_.empty());
}

class SteamConcurrency : public SteamDurability, public testing::WithParamInterface<int> {};

// Processes of different accounts store stats, unlock achievements, share a
// file and upload to one board at once; one more process starts on the first
// account. Every account ends with every round's work.
TEST_P(SteamConcurrency, ProcessesAtOnceLoseNothing) {
  const int processes = GetParam();
  constexpr int kRounds = 8;
  const auto work = [this](uint32_t account) {
    options_.accountId = account;
    if (!Start()) {
      return false;
    }
    if (!SteamUser()->BLoggedOn()) {  // the account's other process does the work
      return !SteamUserStats()->StoreStats();
    }
    for (int round = 1; round <= kRounds; ++round) {
      char achievement[32];
      std::snprintf(achievement, sizeof achievement, "ACHIEVEMENT_%02d", round);
      const std::string ghost = "run " + std::to_string(round);
      if (!SteamUserStats()->SetStat("TotalPlayNum", round) || !SteamUserStats()->SetAchievement(achievement) ||
          !SteamUserStats()->StoreStats() ||
          !SteamRemoteStorage()->FileWrite("ghost0", ghost.data(), static_cast<int32_t>(ghost.size())) ||
          Share("ghost0") == k_UGCHandleInvalid || !Upload(round)) {
        return false;
      }
    }
    SteamAPI_Shutdown();
    return true;
  };
  ASSERT_TRUE(InChildren(processes + 1, [&](int i) { return work(i < processes ? 400 + i : 400); }));
  g_figures.writes += processes * kRounds * 4;

  options_.accountId = 1;
  ASSERT_TRUE(Start());
  std::map<uint32_t, int32_t> expected;
  for (int i = 0; i < processes; ++i) {
    expected[400 + i] = kRounds;
    const std::string content = Downloaded(SharedFile::HandleFor(400 + i, "ghost0"));
    EXPECT_EQ(content, "run " + std::to_string(kRounds)) << 400 + i;
    g_figures.lost += content == "run " + std::to_string(kRounds) ? 0 : 1;
  }
  const auto rows = Rows();
  EXPECT_EQ(rows, expected);
  for (const auto& [account, score] : expected) {
    g_figures.lost += rows.contains(account) && rows.at(account) == score ? 0 : 1;
  }
  for (int i = 0; i < processes; ++i) {
    options_.accountId = 400 + i;
    Restart();
    EXPECT_EQ(Stat("TotalPlayNum"), kRounds);
    for (int round = 1; round <= kRounds; ++round) {
      EXPECT_TRUE(Achieved(round)) << round;
      g_figures.lost += Achieved(round) ? 0 : 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Processes, SteamConcurrency, testing::Values(2, 4));

// A process writing its cloud save, stats, board row and ghost file round
// after round is killed at random moments: afterwards every file reads and
// holds the last write completed, the one before, or the one in progress.
TEST_F(SteamDurability, KillNineMidWriteLeavesTheLastOrPreviousWrite) {
  constexpr int kKills = 12;
  enum File { kCloudFile, kStatsFile, kBoardFile, kGhostFile, kFiles };
  const char* const names[kFiles] = {"cloud save", "stats", "board", "ghost"};
  std::mt19937 random(31);
  int32_t next = 1;
  std::array<int32_t, kFiles> known{};  // what each file held at the last check
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const int32_t first = next;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(progress[0]);
      if (!Start()) {
        _exit(1);
      }
      // Each write done is told to the parent as (file, round).
      const auto done = [&](int32_t file, int32_t round) {
        const int32_t message[2] = {file, round};
        if (write(progress[1], message, sizeof message) != sizeof message) {
          _exit(1);
        }
      };
      for (int32_t round = first;; ++round) {
        std::vector<int32_t> save(18128 / 4, round);
        std::vector<int32_t> ghost(8192 / 4, round);
        if (SteamRemoteStorage()->FileWrite("QDVSAVEDATA", save.data(), 18128)) done(kCloudFile, round);
        if (SteamUserStats()->SetStat("TotalPlayNum", round) && SteamUserStats()->StoreStats()) done(kStatsFile, round);
        if (Upload(round)) done(kBoardFile, round);
        if (SteamRemoteStorage()->FileWrite("ghost0", ghost.data(), 8192)) done(kGhostFile, round);
      }
    }
    close(progress[1]);
    ++g_figures.processes;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ++g_figures.kills;
    std::array<int32_t, kFiles> last = known;
    int32_t message[2];
    while (read(progress[0], message, sizeof message) == sizeof message) {
      if (message[0] >= 0 && message[0] < kFiles) {
        last[static_cast<size_t>(message[0])] = message[1];
        ++g_figures.writes;
      }
    }
    close(progress[0]);

    log_.clear();
    ASSERT_TRUE(Start());
    std::vector<int32_t> save(18128 / 4, 0);
    std::vector<int32_t> ghost(8192 / 4, 0);
    const int32_t saveBytes = SteamRemoteStorage()->FileRead("QDVSAVEDATA", save.data(), 18128);
    const int32_t ghostBytes = SteamRemoteStorage()->FileRead("ghost0", ghost.data(), 8192);
    // A whole file of one round (0: none yet), -1 when torn.
    const auto whole = [](const std::vector<int32_t>& words, int32_t bytes) {
      return bytes == 0 ? 0 : bytes == static_cast<int32_t>(words.size() * 4) && words.front() == words.back() ? words[0] : -1;
    };
    const std::array<int32_t, kFiles> now = {whole(save, saveBytes), Stat("TotalPlayNum"), Rows()[options_.accountId],
                                             whole(ghost, ghostBytes)};
    for (size_t f = 0; f < kFiles; ++f) {
      // The write in progress is the next round of this file, or this run's first.
      const int32_t inProgress = last[f] >= first ? last[f] + 1 : first;
      const bool good = now[f] == last[f] || now[f] == inProgress || (last[f] > 0 && now[f] == last[f] - 1);
      EXPECT_TRUE(good) << names[f] << " holds " << now[f] << ", last written " << last[f];
      g_figures.lost += good ? 0 : 1;
      known[f] = now[f];
      next = std::max(next, now[f] + 1);
    }
    next = std::max(next, *std::max_element(last.begin(), last.end()) + 1);
    EXPECT_FALSE(Logged("damaged") || Logged("fails") || Logged("truncated"));
    SteamAPI_Shutdown();
    // What the killed process was writing is gone with it.
    EXPECT_EQ(CountNamed(AccountFolder(), std::string(".stats.bin.").append(std::to_string(child))), 0u);
    EXPECT_EQ(CountNamed(AccountFolder() / "remote", std::string(".qdvsavedata.").append(std::to_string(child))), 0u);
    EXPECT_EQ(CountNamed(root_ / "leaderboards", std::string(".").append(kBoard).append(".").append(std::to_string(child))), 0u);
  }
}

// One kind of file the stand-in keeps: how to write a generation of it, where it lies, and how to read it back.
struct FileKind {
  const char* name;
  std::function<bool(int generation)> write;
  std::function<fs::path(const fs::path& root)> path;  // under the storage root, account 7
  std::function<int(void)> read;  // the generation read, 0 for none
};

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
};

void Overwrite(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every kind of file the stand-in writes.
std::vector<FileKind> Kinds() {
  using Test = SteamDurability;
  const auto cloudWrite = [](const char* name) {
    return [name](int generation) {
      const std::string text = "generation " + std::to_string(generation);
      return SteamRemoteStorage()->FileWrite(name, text.data(), static_cast<int32_t>(text.size()));
    };
  };
  const auto cloudRead = [](const char* name) {
    return [name] {
      const std::string text = Test::CloudText(name);
      return text.starts_with("generation ") ? std::stoi(text.substr(11)) : 0;
    };
  };
  return {
      {"stats",
       [](int generation) { return SteamUserStats()->SetStat("TotalPlayNum", generation) && SteamUserStats()->StoreStats(); },
       [](const fs::path& root) { return root / "7" / "stats.bin"; },
       [] { return Test::Stat("TotalPlayNum"); }},
      // A store that cannot write keeps the stats pending; the fault stays
      // until shutdown, and the next start merges what is pending.
      {"pending stats",
       [](int generation) {
         SetFault("StoreStats", Fault{FaultKind::Fail, 0});
         return SteamUserStats()->SetStat("TotalPlayNum", generation) && !SteamUserStats()->StoreStats();
       },
       [](const fs::path& root) { return root / "7" / "stats.pending"; },
       [] { return Test::Stat("TotalPlayNum"); }},
      {"cloud save", cloudWrite("QDVSAVEDATA"),
       [](const fs::path& root) { return root / "7" / "remote" / "qdvsavedata"; },
       cloudRead("QDVSAVEDATA")},
      {"ghost", cloudWrite("ghost3"),
       [](const fs::path& root) { return root / "7" / "remote" / "ghost3"; }, cloudRead("ghost3")},
      {"board", [](int generation) { return Test::Upload(generation); },
       [](const fs::path& root) { return root / "leaderboards" / kBoard; },
       [] { return Test::Rows()[7]; }},
      {"shared file",
       [cloudWrite](int generation) { return cloudWrite("ghost5")(generation) && Test::Share("ghost5") != k_UGCHandleInvalid; },
       [](const fs::path& root) { return SharedFile::PathIn(root, SharedFile::HandleFor(7, "ghost5")); },
       [] {
         const std::string text = Test::Downloaded(SharedFile::HandleFor(7, "ghost5"));
         return text.starts_with("generation ") ? std::stoi(text.substr(11)) : 0;
       }},
  };
}

// Every damage a file is tried with.
std::vector<Damage> Damages() {
  return {
      {"flipped byte",
       [](const fs::path& path) {
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(static_cast<std::streamoff>(fs::file_size(path) - 2));
         file.put('\x7F');
       }},
      {"truncated", [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) - 3); }},
      {"empty", [](const fs::path& path) { Overwrite(path, ""); }},
      {"garbage", [](const fs::path& path) { Overwrite(path, std::string(300, '\xA5')); }},
      {"100 MB", [](const fs::path& path) { fs::resize_file(path, 100u << 20); }},  // sparse: costs no disk
      {"FIFO",
       [](const fs::path& path) {
         fs::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
       }},
      {"folder",
       [](const fs::path& path) {
         fs::remove(path);
         fs::create_directory(path);
       }},
  };
}

class SteamDamage : public SteamDurability, public testing::WithParamInterface<size_t> {};

// Each damage to the kind of file: the previous generation is read (one log
// line), nothing hangs, and the next write moves the damaged file aside.
TEST_P(SteamDamage, DamagedFilesFallBackToTheirLastGeneration) {
  const FileKind kind = Kinds()[GetParam()];
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(kind.write(1));
    ASSERT_TRUE(kind.write(2));
    ASSERT_EQ(kind.read(), 2);
    SteamAPI_Shutdown();
    const fs::path path = kind.path(root_);
    damage.apply(path);
    ++g_figures.damagedFiles;

    log_.clear();
    ASSERT_TRUE(Start());
    EXPECT_EQ(kind.read(), 1) << "the generation before the damaged one";
    EXPECT_EQ(kind.read(), 1);
    EXPECT_EQ(log_.size(), 1u);
    g_figures.lost += kind.read() == 1 ? 0 : 1;
    ASSERT_TRUE(kind.write(3));
    EXPECT_EQ(kind.read(), 3);
    EXPECT_EQ(CountNamed(path.parent_path(), std::string(".").append(path.filename().string()).append(".damaged-")), 1u)
        << "the damaged file is kept aside";
    SteamAPI_Shutdown();
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SteamDamage, testing::Range<size_t>(0, 6), [](const auto& info) {
  std::string name = Kinds()[info.param].name;
  std::erase(name, ' ');
  return name;
});

// A process that unlocks achievements and sets stats while its stores cannot
// write (refused, or failing their I/O) is killed; the next process on the
// account finds every one of them pending, merges them into what was stored
// before and writes them, so nothing waits in the pending file any more.
TEST_F(SteamDurability, AKilledRunsUnwrittenStatsAreWrittenByTheNextRun) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(SteamUserStats()->SetAchievement("ACHIEVEMENT_20") && SteamUserStats()->SetStat("GameTaste", 5) &&
              SteamUserStats()->StoreStats());
  SteamAPI_Shutdown();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool good = Start();
    SetFault("StoreStats", Fault{FaultKind::Fail, 0});
    for (int id = 0; id < 4; ++id) {
      char name[32];
      std::snprintf(name, sizeof name, "ACHIEVEMENT_%02d", id);
      good = SteamUserStats()->SetAchievement(name) && good;
    }
    good = SteamUserStats()->SetStat("TotalPlayNum", 41) && !SteamUserStats()->StoreStats() && good;
    // A store whose I/O fails keeps the later changes pending too.
    SetFault("StoreStats", Fault{FaultKind::IoFailure, 0});
    good = SteamUserStats()->SetAchievement("ACHIEVEMENT_04") && SteamUserStats()->SetStat("TotalPlayNum", 42) &&
           SteamUserStats()->StoreStats() && good;
    char byte = good ? 1 : 0;
    if (write(ready[1], &byte, 1) != 1) {
      _exit(1);
    }
    pause();  // killed here, before any shutdown could try again
    _exit(1);
  }
  ++g_figures.processes;
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ++g_figures.kills;
  ASSERT_EQ(byte, 1) << "the child's calls answered as expected";
  ASSERT_TRUE(fs::is_regular_file(AccountFolder() / "stats.pending"));

  log_.clear();
  ASSERT_TRUE(Start());
  for (int id : {0, 1, 2, 3, 4, 20}) {
    EXPECT_TRUE(Achieved(id)) << id;
    g_figures.lost += Achieved(id) ? 0 : 1;
  }
  EXPECT_EQ(Stat("TotalPlayNum"), 42);
  EXPECT_EQ(Stat("GameTaste"), 5);
  EXPECT_FALSE(fs::exists(AccountFolder() / "stats.pending"));
  EXPECT_FALSE(fs::exists(AccountFolder() / ".stats.pending.prev"));
  EXPECT_TRUE(log_.empty());
  // Written to the stats file: a run after it reads them there.
  Restart();
  EXPECT_TRUE(Achieved(4) && Achieved(20));
  EXPECT_EQ(Stat("TotalPlayNum"), 42);
}

// A board or shared-files lock another process holds delays the upload or
// share to a later frame; the frame itself never waits for it.
TEST_F(SteamDurability, ABusyLockDelaysTheWriteToALaterFrame) {
  ASSERT_TRUE(Start());
  const SteamLeaderboard_t board = Board();
  ASSERT_TRUE(SteamRemoteStorage()->FileWrite("ghost0", "run", 3));
  const auto holdLock = [](const fs::path& folder) {
    fs::create_directories(folder);
    const int fd = open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  };
  int boards = holdLock(root_ / "leaderboards");
  int shares = holdLock(root_ / "ugc");
  const auto upload = Await<LeaderboardScoreUploaded_t>(
      SteamUserStats()->UploadLeaderboardScore(board, k_ELeaderboardUploadScoreMethodKeepBest, 40, nullptr, 0), 5);
  const auto share = Await<RemoteStorageFileShareResult_t>(SteamRemoteStorage()->FileShare("ghost0"), 5);
  EXPECT_FALSE(upload.arrived);
  EXPECT_FALSE(share.arrived);
  close(boards);
  close(shares);
  SteamAPI_RunCallbacks();
  EXPECT_EQ(Rows(), (std::map<uint32_t, int32_t>{{7, 40}})) << "done on the next frame";
  EXPECT_EQ(Downloaded(SharedFile::HandleFor(7, "ghost0")), "run");

  // Work still waiting at shutdown gets one last, bounded try, then is given up with a log line.
  boards = holdLock(root_ / "leaderboards");
  SteamUserStats()->UploadLeaderboardScore(board, k_ELeaderboardUploadScoreMethodKeepBest, 50, nullptr, 0);
  SteamAPI_RunCallbacks();
  log_.clear();
  SteamAPI_Shutdown();
  EXPECT_TRUE(Logged("board changes not written at shutdown"));
  close(boards);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Rows(), (std::map<uint32_t, int32_t>{{7, 40}}));
}

// Temporary files of processes no longer running are removed at start; a
// running process's write in progress is left alone.
TEST_F(SteamDurability, OnlyLeftoversOfEndedProcessesAreRemoved) {
  const pid_t ended = fork();
  if (ended == 0) {
    _exit(0);
  }
  waitpid(ended, nullptr, 0);
  fs::create_directories(AccountFolder() / "remote");
  fs::create_directories(root_ / "leaderboards");
  const std::vector<fs::path> gone = {
      AccountFolder() / (".stats.bin." + std::to_string(ended) + "-1.tmp"),
      AccountFolder() / "remote" / (".qdvsavedata." + std::to_string(ended) + "-2.tmp"),
      root_ / "leaderboards" / (".ClearCount_04." + std::to_string(ended) + "-3.tmp"),
  };
  // Process 1 always runs.
  const std::vector<fs::path> kept = {
      AccountFolder() / ".stats.bin.1-1.tmp",
      root_ / "leaderboards" / ".ClearCount_04.1-2.tmp",
  };
  for (const auto& path : gone) Overwrite(path, "half");
  for (const auto& path : kept) Overwrite(path, "half");
  ASSERT_TRUE(Start());
  for (const auto& path : gone) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

}  // namespace
}  // namespace steam_durability_test
