// CLeaderboardDownload: find the board, download its rows, keep them and the local user's row.
#include "steam/CLeaderboardDownload.h"

#include "compat/Clock.h"
#include "compat/Log.h"
#include "compat/steam/SteamApi.h"

using compat::steam::CSteamID;
using compat::steam::ISteamUser;
using compat::steam::ISteamUserStats;
using compat::steam::k_uAPICallInvalid;
using compat::steam::LeaderboardFindResult_t;
using compat::steam::LeaderboardScoresDownloaded_t;
using compat::steam::SteamAPICall_t;
using compat::steam::SteamUser;
using compat::steam::SteamUserStats;

// Fetches one leaderboard through two chained asynchronous calls. Request sends the find; OnFound
// uses the returned handle to ask for the rows with the kind and range Request stored;
// OnDownloaded copies the rows and remembers which one is the local user's. A failed step sends
// nothing further, which leaves the board idle and without rows. One requestTime_ serves both
// calls.
bool CLeaderboardDownload::Request(const char* name, ELeaderboardDataRequest kind, int32_t start, int32_t end) {
  if (IsPending()) {
    // The unsigned difference stays right when the tick counter wraps: sent at 0xFFFFFF00 and
    // checked at 0x100, the age is 0x200, or 512 ms.
    if (compat::timeGetTime() - requestTime_ < kRequestTimeoutMs) {
      return false;
    }
    // Without this a late answer to the old request could still deliver its rows into the new one.
    Cancel();
  }
  DropRows();
  ISteamUserStats* stats = SteamUserStats();
  SteamAPICall_t call = stats != nullptr ? stats->FindLeaderboard(name) : k_uAPICallInvalid;
  if (call == k_uAPICallInvalid) {
    return false;
  }
  findCall_.Set(call, this, &CLeaderboardDownload::OnFound);
  // These wait in members because the rows can be asked for only once OnFound has the board's
  // handle.
  kind_ = kind;
  rangeStart_ = start;
  rangeEnd_ = end;
  requestTime_ = compat::timeGetTime();
  return true;
}

void CLeaderboardDownload::OnFound(LeaderboardFindResult_t* result, bool ioFailure) {
  if (ioFailure || result->m_bLeaderboardFound == 0 || result->m_hSteamLeaderboard == 0) {
    return;
  }
  ISteamUserStats* stats = SteamUserStats();
  if (stats == nullptr) {
    return;
  }
  boardTotal_ = stats->GetLeaderboardEntryCount(result->m_hSteamLeaderboard);
  SteamAPICall_t call = stats->DownloadLeaderboardEntries(result->m_hSteamLeaderboard, kind_, rangeStart_, rangeEnd_);
  if (call != k_uAPICallInvalid) {
    downloadCall_.Set(call, this, &CLeaderboardDownload::OnDownloaded);
    // The download gets its own 60 s, so find and download together may stay busy for almost 120
    // s.
    requestTime_ = compat::timeGetTime();
  }
}

void CLeaderboardDownload::OnDownloaded(LeaderboardScoresDownloaded_t* result, bool ioFailure) {
  if (ioFailure || result->m_hSteamLeaderboardEntries == 0) {
    return;
  }
  ISteamUserStats* stats = SteamUserStats();
  ISteamUser* user = SteamUser();
  if (stats == nullptr) {
    return;
  }
  int32_t count = result->m_cEntryCount;
  // The count sizes the array and bounds the loop, so it is forced into range first: -1 becomes 0
  // and 12000 becomes 10000.
  if (count < 0 || count > kMaxEntries) {
    compat::LogLine("Leaderboard download of %d rows refused; kept at most %d", count, kMaxEntries);
    count = count < 0 ? 0 : kMaxEntries;
  }
  DropRows();
  if (count == 0) {
    return;
  }
  entries_ = std::make_unique<LeaderboardEntry_t[]>(static_cast<size_t>(count));
  entryCount_ = count;
  const CSteamID me = user != nullptr ? user->GetSteamID() : CSteamID();
  for (int32_t i = 0; i < count; ++i) {
    LeaderboardEntry_t& entry = entries_[i];
    // A row that cannot be read stays in the array with an empty user id and still counts, so the
    // other rows keep their positions.
    entry.m_steamIDUser = CSteamID();
    if (stats->GetDownloadedLeaderboardEntry(result->m_hSteamLeaderboardEntries, i, &entry, nullptr, 0) &&
        user != nullptr && entry.m_steamIDUser == me) {
      myEntry_ = &entry;
    }
  }
}

bool CLeaderboardDownload::IsBusy() {
  if (!IsPending()) {
    return false;
  }
  if (compat::timeGetTime() - requestTime_ < kRequestTimeoutMs) {
    return true;
  }
  // This makes IsPending false, so the next Request can send a new find straight away.
  Cancel();
  return false;
}

void CLeaderboardDownload::Cancel() {
  findCall_.Cancel();
  downloadCall_.Cancel();
}

const CLeaderboardDownload::LeaderboardEntry_t* CLeaderboardDownload::GetEntry(int32_t i) const {
  if (entries_ == nullptr || i < 0 || i >= entryCount_) {
    return nullptr;
  }
  return &entries_[i];
}

void CLeaderboardDownload::DropRows() {
  entries_.reset();
  entryCount_ = 0;
  // It pointed into the array just freed, so the two must be cleared together.
  myEntry_ = nullptr;
}
