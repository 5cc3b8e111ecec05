// IFriendsLbWorker: the friends view of a leaderboard, which downloads a board once through its own holder and pages locally.
#pragma once

#include <cstdint>
#include <memory>

#include "steam/ILbWorker.h"

class CFriendsLeaderboard;
class CLeadeboardsDownloadData;

class IFriendsLbWorker : public ILbWorker {
 public:
  IFriendsLbWorker(CLeaderboards* screen, OperateExpl* guide);
  ~IFriendsLbWorker() override;

  CFriendsLeaderboard* GetHolder() const { return holder_.get(); }

 protected:
  // Hands over to the around-my-score view of the same board.
  void SwitchView() override;
  void DrawViewTabs() override;
  void DrawLoading() override { DrawLoadingDots(); }
  void DrawClosing() override {}

  virtual bool HasPrevPage() const = 0;
  virtual bool HasNextPage() const = 0;

  // The holder's download object, or null.
  CLeadeboardsDownloadData* Download() const;
  // Asks the holder for the board: true with a download on its way (guide
  // 51, dots reset, phase 0); false when logged off (guide 27 or 28,
  // phase 1, the page left empty).
  bool RequestBoard(int32_t boardId, int32_t hard);
  // Phase 0: false while the download runs (X gives it up); true once it is
  // done or given up, with the empty flag set from board 0's rows.
  bool DownloadFinished();
  void ReleaseDownload();
  // A row of one board of the download, or null.
  const LeaderboardEntry_t* Entry(int32_t board, int32_t index) const;
  int32_t EntryCount(int32_t board) const;

  // Local pages over the rows held: first is the page's first row of a
  // board holding count rows; the cursor and rows on page are the worker's.
  bool HasNextLocalPage(int32_t first, int32_t count) const { return first + rowsPerPage_ < count; }
  bool HasPrevLocalPage(int32_t first) const { return first >= rowsPerPage_; }
  void NextLocalPage(int32_t& first, int32_t count);
  void PrevLocalPage(int32_t& first, int32_t count);
  // The row keys of a list: C opens the row's profile, up and down move the
  // cursor (turning pages at the edges), Q and E turn pages.
  void HandleRowKeys(int32_t board, int32_t& first, int32_t count);
  // Rows on the page from first, and the cursor kept on them.
  void FitPage(int32_t first, int32_t count);

  std::unique_ptr<CFriendsLeaderboard> holder_;
};
