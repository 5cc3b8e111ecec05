// LbWorker: the global-top view of a leaderboard, ten rows a page from rank 1, each page its own download.
#pragma once

#include <cstdint>
#include <memory>

#include "steam/ILbWorker.h"

class CLeadeboardsDownloadData;

class LbWorker : public ILbWorker {
 public:
  LbWorker(CLeaderboards* screen, OperateExpl* guide);
  ~LbWorker() override;

  void SetBoard(int32_t selector, int32_t hard) override;
  void SetBoardNormal(int32_t selector) override { SetBoard(selector, 0); }
  void NextPage() override;
  void PrevPage() override;
  // Hard boards are offered for the stages and course 100 once the short
  // extra hero mode is open.
  bool IsHardAvailable() const override;

  int32_t GetFirstRow() const { return firstRow_; }
  int32_t GetRangeStart() const { return rangeStart_; }
  const CLeadeboardsDownloadData* GetDownload() const { return download_.get(); }

 protected:
  bool UpdateLoading() override;
  bool UpdateBrowse() override;
  bool UpdateClosing() override;
  void DrawLoading() override;
  void DrawBrowse() override;
  void DrawClosing() override {}
  void SwitchView() override;
  void DrawEmpty() override;
  void DrawViewTabs() override;

  virtual void CursorUp();
  virtual void CursorDown();
  virtual bool HasPrevPage() const;
  virtual bool HasNextPage() const;
  virtual void DrawRows();
  virtual void DrawEmptyRow(int32_t row);
  virtual void UpdateEmptyFlag();
  // Fits the cursor and the page's rows to the rows received.
  virtual void OnPageLoaded();
  // Makes the download object for the board and the page's range.
  virtual bool StartDownload();

  // Takes the selector's board and header lines, the hard flag, an empty
  // page; true when the board id changed.
  bool SelectBoard(int32_t selector, int32_t hard);
  // First page, first row.
  void RestartPages();
  // Board 0's row count of the download; 0 without one.
  int32_t RowCount() const;
  const LeaderboardEntry_t* Row(int32_t index) const;
  // The board's download object over global rows first..last of the given
  // kind: the table every global view uses.
  std::unique_ptr<CLeadeboardsDownloadData> MakeDownload(int32_t boardId, int32_t first, int32_t last,
                                                         int32_t kind) const;
  // Opens the Steam profile of the page row the cursor is on.
  void OpenProfile();
  void DrawRow(int32_t row, const LeaderboardEntry_t& entry);
  // The no-data text of this view.
  virtual int32_t NoDataText() const;

  int32_t firstRow_ = 0;
  std::unique_ptr<CLeadeboardsDownloadData> download_;
  int32_t rangeStart_ = 1;
};
