// CFriendsLeaderboard: the board-id mapping of the friends pages and the hero mode, and the holder's polling.
#include "steam/CFriendsLeaderboard.h"

#include <new>

#include "compat/steam/SteamApi.h"

using compat::steam::ISteamUser;
using compat::steam::SteamUser;

// Keeps at most one board download alive for its owner. A request discards the old download,
// checks the login and lets the board id choose the class to build. That class sends its requests
// while it is constructed, so the owner then only polls Update and reads rows.
std::unique_ptr<CLeadeboardsDownloadData> CFriendsLeaderboard::MakeDownload(int32_t boardId, bool hard) {
  CLeadeboardsDownloadData* made = nullptr;
  if (boardId == boardid::kWeeklyEvil) {
    made = new (std::nothrow) CLeadeboardsDownloadWeekly(boardId);
  } else if (boardId == boardid::kRankedVictory) {
    made = new (std::nothrow) CLeadeboardsDownloadVictory(boardId);
  } else if (boardId >= boardid::kFirstVersusMap) {
    // 1000 and 1001 also lie above 150, so they have to be tested before this range.
    made = new (std::nothrow) CLeadeboardsDownloadMulti(boardId);
  } else if (boardId == boardid::kSecondCourse) {
    made = new (std::nothrow) CLeadeboardsDownloadSingle(boardId, false);
  } else if (boardId == boardid::kFirstCourse || (boardId >= 0 && boardId <= boardid::kLastStage)) {
    made = new (std::nothrow) CLeadeboardsDownloadSingle(boardId, hard);
  } else {
    // Ids such as 61 to 99 or 102 to 149 end here.
    made = new (std::nothrow) CLeadeboardsDownloadSingle(0, false);
  }
  return std::unique_ptr<CLeadeboardsDownloadData>(made);
}

bool CFriendsLeaderboard::Request(int32_t boardId, bool hard) {
  download_.reset();
  ISteamUser* user = SteamUser();
  if (user == nullptr || !user->BLoggedOn()) {
    return false;
  }
  boardId_ = boardId;
  download_ = MakeDownload(boardId, hard);
  // True means the request was accepted, not that rows will come; if the allocation failed nothing
  // is held and Update reports ready at once.
  return true;
}

bool CFriendsLeaderboard::Update() { return download_ == nullptr || !download_->IsBusy(); }

const CFriendsLeaderboard::LeaderboardEntry_t* CFriendsLeaderboard::GetMyEntry() const {
  return download_ != nullptr ? download_->GetMyEntry(0) : nullptr;
}

const CFriendsLeaderboard::LeaderboardEntry_t* CFriendsLeaderboard::GetFirstEntry() const {
  return download_ != nullptr ? download_->GetEntry(0, 0) : nullptr;
}
