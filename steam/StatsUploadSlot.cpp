// One leaderboard upload: find the board, then upload, attaching the ghost to the clear-time board.
#include "steam/StatsUploadSlot.h"

#include "compat/steam/SteamApi.h"
#include "steam/CSingleModeStatsSession.h"
#include "steam/LiveStrageData.h"

namespace steam = compat::steam;

// Runs one leaderboard upload as a chain of Steam call results. Find starts the board lookup and
// fills the slot only once the call is accepted, OnFound hands the handle to the session or frees
// the slot, and Upload sends the score. The waiting flag marks a clear-time upload put off while
// the ghost save result still reads 0, so Upload has to be called again later.
bool StatsUploadSlot::Find(CSingleModeStatsSession* session, const char* boardName, int32_t slotType,
                           int32_t slotScore) {
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  if (stats == nullptr) return false;
  const steam::SteamAPICall_t call = stats->FindLeaderboard(boardName);
  if (call == steam::k_uAPICallInvalid) return false;
  session_ = session;
  type = slotType;
  score = slotScore;
  board = 0;
  waiting = 0;
  findCall.Set(call, this, &StatsUploadSlot::OnFound);
  return true;
}

void StatsUploadSlot::OnFound(steam::LeaderboardFindResult_t* result, bool ioFailure) {
  // The failure flag is tested first, so the result is not read after a failed call.
  if (ioFailure || result->m_bLeaderboardFound == 0 || result->m_hSteamLeaderboard == 0) {
    type = kFree;  // the other boards of the record still upload
    return;
  }
  if (session_ != nullptr) session_->OnLeaderboardFound(this, true, result->m_hSteamLeaderboard);
}

void StatsUploadSlot::Upload() {
  // The clear-time entry carries the ghost: wait until its save has an outcome.
  if (type == kClearTime && LiveStrageData::Instance() != nullptr && GetGhostSaveResult() == 0) {
    waiting = 1;
    return;
  }
  waiting = 0;
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  if (stats == nullptr) return;
  const steam::SteamAPICall_t call =
      stats->UploadLeaderboardScore(board, steam::k_ELeaderboardUploadScoreMethodKeepBest, score, nullptr, 0);
  if (call == steam::k_uAPICallInvalid) return;
  // Only a save result of 1 attaches the ghost; another nonzero result uploads the score alone.
  if (type == kClearTime && GetGhostSaveResult() == 1) stats->AttachLeaderboardUGC(board, GetGhostUGCHandle());
  uploadCall.Set(call, this, &StatsUploadSlot::OnUploaded);
}

void StatsUploadSlot::OnUploaded(steam::LeaderboardScoreUploaded_t*, bool) {}

void StatsUploadSlot::Clear() {
  // Both calls are dropped before the fields reset, so a late result cannot land in a reused slot.
  findCall.Cancel();
  uploadCall.Cancel();
  type = kFree;
  score = 0;
  board = 0;
  waiting = 0;
}
