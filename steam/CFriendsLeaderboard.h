// CFriendsLeaderboard: holds one board download for its owner (a friends page, or the hero mode's stage panel) and says when its rows are ready.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/services/GhostRaceServices.h"
#include "steam/CLeadeboardsDownloadData.h"

// Empty (nothing held) -> requested (Update false while busy) -> ready. A new
// request always drops the previous download and its rows first.
class CFriendsLeaderboard : public FriendsBoard {
 public:

  CFriendsLeaderboard() = default;
  CFriendsLeaderboard(const CFriendsLeaderboard&) = delete;
  CFriendsLeaderboard& operator=(const CFriendsLeaderboard&) = delete;
  ~CFriendsLeaderboard() override = default;

  // Drops the held download, then, when the user is logged on, makes the one
  // the board id asks for (MakeDownload). False when logged off: nothing is held.
  bool Request(int32_t boardId, bool hard) override;
  // True when nothing is held or the held download is not busy.
  bool Update() override;
  // The local user's row of board 0, or null.
  const LeaderboardEntry_t* GetMyEntry() const override;
  // The first row of board 0, or null.
  const LeaderboardEntry_t* GetFirstEntry() const override;

  // The held download, null when none; owners check before reading rows.
  CLeadeboardsDownloadData* Download() const { return download_.get(); }
  // Deletes the held download (cancelling what is in flight).
  void ReleaseDownload() { download_.reset(); }
  // The board id last asked for.
  int32_t BoardId() const { return boardId_; }

  // The holder's own mapping: 1001 weekly and 1000 ranked victories (global
  // top rows), 150 and above a versus map, 101 never hard, 100 and 0-60 with
  // the hard flag, any other id stage 0 not hard (friends rows 0 to 100).
  static std::unique_ptr<CLeadeboardsDownloadData> MakeDownload(int32_t boardId, bool hard);

 private:
  int32_t boardId_ = 0;
  std::unique_ptr<CLeadeboardsDownloadData> download_;
};
