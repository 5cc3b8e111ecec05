// FriendsLbRankedList: the pages of the two ranked boards, one list of global top rows, ten a page.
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
  FriendsLbRankedList(CLeaderboards* screen, OperateExpl* guide, int32_t boardId, int32_t valueTitle);

  // Selector 0 keeps the board; others go to the worker the ring names.
  void KeepBoard();
  bool UpdateLoading() override;
  bool UpdateBrowse() override;
  bool UpdateClosing() override;
  void DrawLoading() override;
  void DrawBrowse() override;
  void DrawEmpty() override;
  bool HasPrevPage() const override;
  bool HasNextPage() const override;
  virtual void DrawEmptyRow(int32_t row);

  int32_t RowCount() const;
  void CursorUp();
  void CursorDown();

  const int32_t valueTitle_;
  int32_t firstRow_ = 0;
};
