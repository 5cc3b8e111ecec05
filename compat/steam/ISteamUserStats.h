// The user's stats and achievements, kept in the account's folder and stored on request.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compat/steam/LeaderboardFile.h"
#include "compat/steam/RetryQueue.h"
#include "compat/steam/SealedFile.h"
#include "compat/steam/SteamFaults.h"
#include "compat/steam/SteamSession.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

// Names outside the schema are refused. Stats are readable from start-up;
// RequestCurrentStats answers with UserStatsReceived_t, StoreStats writes the
// stats file and answers with UserStatsStored_t. Changes never stored are lost
// when the stand-in shuts down. A store that cannot be written (made to fail,
// an I/O failure, a failed write) keeps what it was to write in the account's
// pending file; the next store that writes, or the next start, merges it into
// the stats file (achievements stay unlocked, stats take the pending values)
// and removes it, and a failed store is tried once more at shutdown. Only the
// process holding the account writes its stats files.
class ISteamUserStats {
 public:
  // Loads the stats file; one that is missing starts from zero, one that is
  // damaged is moved aside and its previous generation loaded, with one log
  // line; only when no generation reads does it start from zero. Then merges
  // the pending file (damaged ones alike) and writes the result.
  explicit ISteamUserStats(SteamSession& session);

  // False when logged off or made to fail.
  bool RequestCurrentStats();
  bool GetStat(const char* name, int32_t* data);
  bool GetStat(const char* name, float* data);
  bool SetStat(const char* name, int32_t data);
  bool SetStat(const char* name, float data);
  bool GetAchievement(const char* name, bool* achieved);
  bool SetAchievement(const char* name);
  bool ClearAchievement(const char* name);
  // "name" and "desc" (and "hidden", "0"); "" for anything unknown.
  const char* GetAchievementDisplayAttribute(const char* name, const char* key);
  uint32_t GetNumAchievements() const { return static_cast<uint32_t>(achievements_.size()); }
  const char* GetAchievementName(uint32_t index) const;
  // Writes every stat and achievement; false (with a log line) when it cannot.
  bool StoreStats();
  // Each frame: the board changes that waited for their lock.
  void RetryWaiting() { boardWork_.Pump(); }
  // Shutdown: the last tries of waiting board changes and of a failed store.
  void FinishWaiting();
  bool ResetAllStats(bool achievementsToo);

  // Leaderboards: one file per board under the storage root, shared by every
  // local account and replaced under a file lock, so game processes on one
  // machine keep each other's uploads. Only the game's boards
  // (BuiltInLeaderboards) are found, also before anyone uploaded to them;
  // nothing creates another. A board's handle is its place in that list plus 1.
  // While logged off the calls that need the network (find, download, upload,
  // attach) answer with the I/O-failure flag and change nothing; so does the
  // iofail fault. A board file that is damaged is reported once and its
  // previous generation read (empty when none reads); the next upload moves it
  // aside. An upload or attach whose lock another process holds is done on a
  // later frame, in order, and answered then: no frame waits for the lock.
  // Answers LeaderboardFindResult_t.
  SteamAPICall_t FindLeaderboard(const char* name);
  // The board's name, "" for an unknown handle.
  const char* GetLeaderboardName(SteamLeaderboard_t board);
  // Rows on the whole board; 0 for an unknown handle.
  int GetLeaderboardEntryCount(SteamLeaderboard_t board);
  ELeaderboardSortMethod GetLeaderboardSortMethod(SteamLeaderboard_t board);
  // Global rows start..end by rank (1 is the best), rows around the user
  // (offsets start..end from the user's row), or the rows of the user and their
  // friends; always best first with global ranks. Answers LeaderboardScoresDownloaded_t.
  SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, ELeaderboardDataRequest request, int start,
                                            int end);
  // Row index of a download; false for an unknown download or index. Details
  // are not kept. A download stays readable until shutdown or until 256 later
  // downloads were made.
  bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int index, LeaderboardEntry_t* entry,
                                     int32_t* details, int detailsMax);
  // The user's score on the board; with keep-best only a better score replaces
  // the old one. Answers LeaderboardScoreUploaded_t.
  SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, ELeaderboardUploadScoreMethod method, int32_t score,
                                        const int32_t* details, int detailsCount);
  // Attaches a shared file to the user's row; k_EResultFail when the user has
  // no row. Answers LeaderboardUGCSet_t.
  SteamAPICall_t AttachLeaderboardUGC(SteamLeaderboard_t board, UGCHandle_t file);

 private:
  struct Stat {
    bool isFloat = false;
    int32_t integer = 0;
    float real = 0.0f;
  };
  struct Achievement {
    const AchievementDefinition* definition = nullptr;
    bool achieved = false;
  };

  static constexpr size_t kKeptDownloads = 256;

  Stat* FindStat(const char* name, bool isFloat, const char* call);
  // The board of a handle, its index in BuiltInLeaderboards(); -1 for none.
  static int BoardIndex(SteamLeaderboard_t board);
  // The board's rows as its file (or its previous generation) holds them;
  // empty when missing or damaged (reported once). Only with the boards' lock
  // held (`locked`) is a damaged file moved aside.
  LeaderboardFile ReadBoard(int index, bool locked = false);
  enum class BoardChange { Written, Unchanged, Failed, Busy };
  // Changes the user's row under the boards' lock, waiting for it at most `wait`.
  template <class Change>
  BoardChange ChangeBoard(int index, const char* call, std::chrono::milliseconds wait, Change change);
  Achievement* FindAchievement(const char* name, const char* call);
  void Load();
  // Loads `fileName` into the stats; a pending file's achievements only unlock.
  void LoadFile(const char* fileName, SealedFile::Magic magic, bool pending);
  // Writes the stats file as `fault` lets it, then removes the pending file;
  // what cannot be written goes to the pending file. True when the stats file
  // was written.
  bool WriteStats(FaultKind fault);
  void Clear(bool achievementsToo);
  std::vector<unsigned char> Serialise() const;
  uint64_t GameId() const { return session_.options.appId; }

  SteamSession& session_;
  std::map<std::string, Stat, std::less<>> stats_;
  std::map<std::string, Achievement, std::less<>> achievements_;
  std::vector<const std::string*> achievementOrder_;

  // A store whose write failed: the stats as they were to be written.
  bool storeFailed_ = false;
  // The account's folder holds a pending file this process read or wrote.
  bool pendingKept_ = false;
  // What this process last wrote to it; empty when it read it or wrote none.
  std::vector<unsigned char> pendingPayload_;
  RetryQueue boardWork_;
  std::set<std::string> reportedBadBoards_;
  std::map<SteamLeaderboardEntries_t, std::vector<LeaderboardEntry_t>> downloads_;
  std::deque<SteamLeaderboardEntries_t> downloadOrder_;
  SteamLeaderboardEntries_t nextDownload_ = 1;
};

}  // namespace compat::steam
