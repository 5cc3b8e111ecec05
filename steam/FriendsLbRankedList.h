// FriendsLbRankedList: the friends pages of the two ranked boards: one list of their global top rows, ten a page.
#pragma once

#include <cstdint>

#include "steam/IFriendsLbWorker.h"

class FriendsLbRankedList : public IFriendsLbWorker {
 public:
  void SetBoardNormal(int32_t selector) override { SetBoard(selector, 0); }
  void NextPage() override;
  void PrevPage() override;

  int32_t GetFirstRow() const { return firstRow_; }

 protected:
  // Both headers for the weekly board, the second alone for the victories.
  FriendsLbRankedList(CLeaderboards* screen, OperateExpl* guide, int32_t boardId, bool header1);

  // Selector 0: the worker's own board, always normal.
  void LoadBoard();
  bool UpdateLoading() override;
  bool UpdateBrowse() override;
  bool UpdateClosing() override;
  void DrawBrowse() override;
  void DrawEmpty() override;
  bool HasPrevPage() const override { return HasPrevLocalPage(firstRow_); }
  bool HasNextPage() const override { return HasNextLocalPage(firstRow_, EntryCount(0)); }
  virtual void DrawEmptyRow(int32_t row);

  const int32_t ownBoardId_;
  int32_t firstRow_ = 0;
};
