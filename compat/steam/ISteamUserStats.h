// The user's stats and achievements, kept in the account's folder and stored on request.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compat/steam/LeaderboardFile.h"
#include "compat/steam/SteamSession.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

// Names outside the schema are refused. Stats are readable from start-up;
// RequestCurrentStats answers with UserStatsReceived_t, StoreStats writes the
// stats file and answers with UserStatsStored_t. Changes not stored are lost
// when the stand-in shuts down.
class ISteamUserStats {
 public:
  // Loads the stats file; one that is missing starts from zero, one that is
  // damaged is reported with one log line and treated as missing.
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
  bool ResetAllStats(bool achievementsToo);

  // Leaderboards: one file per board under the storage root, shared by every
  // local account and replaced under a file lock, so game processes on one
  // machine keep each other's uploads. Only the game's boards
  // (BuiltInLeaderboards) are found, also before anyone uploaded to them;
  // nothing creates another. A board's handle is its place in that list plus 1.
  // While logged off the calls that need the network (find, download, upload,
  // attach) answer with the I/O-failure flag and change nothing; so does the
  // iofail fault. A board file that is damaged is reported once and read as
  // empty; the next upload replaces it.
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
  // The board's rows as its file holds them; empty when missing or damaged (reported once).
  LeaderboardFile ReadBoard(int index);
  // Changes the user's row under the boards' lock; false when the board cannot be written.
  template <class Change>
  bool ChangeBoard(int index, const char* call, Change change);
  Achievement* FindAchievement(const char* name, const char* call);
  void Load();
  void Clear(bool achievementsToo);
  std::vector<unsigned char> Serialise() const;
  uint64_t GameId() const { return session_.options.appId; }

  SteamSession& session_;
  std::map<std::string, Stat, std::less<>> stats_;
  std::map<std::string, Achievement, std::less<>> achievements_;
  std::vector<const std::string*> achievementOrder_;

  std::set<std::string> reportedBadBoards_;
  std::map<SteamLeaderboardEntries_t, std::vector<LeaderboardEntry_t>> downloads_;
  std::deque<SteamLeaderboardEntries_t> downloadOrder_;
  SteamLeaderboardEntries_t nextDownload_ = 1;
};

}  // namespace compat::steam
