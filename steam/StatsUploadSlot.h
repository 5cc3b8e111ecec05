// StatsUploadSlot: one leaderboard upload in flight: the board being found, the score, and the wait for the ghost.
#pragma once

#include <cstdint>

#include "compat/steam/SteamCallbacks.h"
#include "compat/steam/SteamTypes.h"

class CSingleModeStatsSession;

class StatsUploadSlot {
 public:
  static constexpr int32_t kClearTime = 0;  // attaches the ghost
  static constexpr int32_t kVersus = 8;
  static constexpr int32_t kFree = 10;

  StatsUploadSlot() = default;
  // Cancels the calls it waits for.
  ~StatsUploadSlot() = default;

  // Starts finding the board; false (the slot stays free) when the call could not be made.
  bool Find(CSingleModeStatsSession* session, const char* board, int32_t type, int32_t score);
  // Uploads the score (and, for the clear-time board with a saved ghost,
  // attaches it); a clear-time slot waits while the ghost save is pending.
  void Upload();
  // Back to free, dropping the calls it waits for.
  void Clear();
  bool IsPending() const { return findCall.IsActive() || uploadCall.IsActive() || waiting != 0; }

  int32_t type = kFree;
  int32_t score = 0;
  compat::steam::SteamLeaderboard_t board = 0;
  uint8_t waiting = 0;
  compat::steam::CCallResult<StatsUploadSlot, compat::steam::LeaderboardFindResult_t> findCall;
  compat::steam::CCallResult<StatsUploadSlot, compat::steam::LeaderboardScoreUploaded_t> uploadCall;

 private:
  void OnFound(compat::steam::LeaderboardFindResult_t* result, bool ioFailure);
  void OnUploaded(compat::steam::LeaderboardScoreUploaded_t* result, bool ioFailure);

  CSingleModeStatsSession* session_ = nullptr;
};
