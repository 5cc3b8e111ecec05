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
  void DrawClosing() override {}
  // The view-switch selector of this worker's board (the global views' table).
  virtual int32_t GlobalSelector() const = 0;

  virtual bool HasPrevPage() const = 0;
  virtual bool HasNextPage() const = 0;

  // The holder's download object, or null.
  CLeadeboardsDownloadData* Download() const;
  // Asks the holder for the board: true with a download on its way (guide
  // 51, dots reset, phase 0); false when logged off (empty page at once).
  bool RequestBoard(int32_t boardId, int32_t hard);
  // Phase 0 while the holder is busy: X cancels the download (empty and
  // aborted, true), otherwise the loading picture steps (false). Sets
  // done when the download has finished.
  bool StepLoading(bool& done);
  // Board 0 of the download has a row 0 and at least one row.
  bool HasRows() const;
  // Drops the download's rows.
  void ReleaseDownload();

  std::unique_ptr<CFriendsLeaderboard> holder_;
};
