// CLeaderboardDownload: the download of one leaderboard's rows, from finding the board to keeping its entries.
#pragma once

#include <cstdint>
#include <memory>

#include "compat/steam/SteamCallbacks.h"
#include "compat/steam/SteamTypes.h"

// A board goes idle -> finding -> downloading -> done (rows kept) or failed
// (no rows). Deleting it cancels whatever is in flight, so no late answer
// reaches a deleted object.
class CLeaderboardDownload {
 public:
  using LeaderboardEntry_t = compat::steam::LeaderboardEntry_t;
  using ELeaderboardDataRequest = compat::steam::ELeaderboardDataRequest;

  // A request unanswered for this long is given up by the next IsBusy.
  static constexpr uint32_t kRequestTimeoutMs = 60000;
  // More rows than any download asks for; a larger count is cut to it.
  static constexpr int32_t kMaxEntries = 10000;

  CLeaderboardDownload() = default;
  CLeaderboardDownload(const CLeaderboardDownload&) = delete;
  CLeaderboardDownload& operator=(const CLeaderboardDownload&) = delete;
  ~CLeaderboardDownload() = default;  // the call results cancel themselves

  // Sends the find for the named board. A request still in flight and
  // younger than the time-out is kept and false returned; an older one is
  // cancelled. Then the rows are dropped and the find sent: false when Steam
  // gives no call (the board stays empty, nothing retries).
  bool Request(const char* name, ELeaderboardDataRequest kind, int32_t start, int32_t end);

  // The call-result handlers.
  void OnFound(compat::steam::LeaderboardFindResult_t* result, bool ioFailure);
  void OnDownloaded(compat::steam::LeaderboardScoresDownloaded_t* result, bool ioFailure);

  // Whether the find or the download is outstanding.
  bool IsPending() const { return findCall_.IsActive() || downloadCall_.IsActive(); }
  // Pending and younger than the time-out. A pending request past it is
  // cancelled here and reported as not busy; its rows stay as they were.
  bool IsBusy();
  void Cancel();

  int32_t GetEntryCount() const { return entryCount_; }
  // Row i, or null without rows or for i outside 0 .. count - 1.
  const LeaderboardEntry_t* GetEntry(int32_t i) const;
  // The local user's row, or null.
  const LeaderboardEntry_t* GetMyEntry() const { return myEntry_; }
  // Rows on the whole board; good only once the board was found.
  int32_t GetTotalCount() const { return boardTotal_; }

  ELeaderboardDataRequest Kind() const { return kind_; }
  int32_t RangeStart() const { return rangeStart_; }
  int32_t RangeEnd() const { return rangeEnd_; }

 private:
  void DropRows();

  compat::steam::CCallResult<CLeaderboardDownload, compat::steam::LeaderboardFindResult_t> findCall_;
  compat::steam::CCallResult<CLeaderboardDownload, compat::steam::LeaderboardScoresDownloaded_t> downloadCall_;
  uint32_t requestTime_ = 0;
  ELeaderboardDataRequest kind_ = compat::steam::k_ELeaderboardDataRequestGlobal;
  int32_t rangeStart_ = 0;
  int32_t rangeEnd_ = 5;
  std::unique_ptr<LeaderboardEntry_t[]> entries_;
  int32_t entryCount_ = 0;
  const LeaderboardEntry_t* myEntry_ = nullptr;
  int32_t boardTotal_ = 0;
};
