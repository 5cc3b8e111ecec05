// FriendsLbPanels: the stage and versus friends pages, which show every board of a stage or map as small panels, two at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "steam/IFriendsLbWorker.h"

class FriendsLbPanels : public IFriendsLbWorker {
 public:
  static constexpr int32_t kMaxBoards = 8;
  static constexpr int32_t kPanelRows = 5;
  static constexpr int32_t kPanelGap = 200;

  void NextPage() override;
  void PrevPage() override;

  // 0..boards-1 a board, boards: the panel level.
  int32_t GetFocus() const { return focus_; }
  int32_t GetPairPage() const { return pairPage_; }
  int32_t GetBoardFirstRow(int32_t board) const;
  int32_t GetBoardRowCount(int32_t board) const;
  int32_t GetBoardCount() const { return boards_; }
  bool HasFocus() const { return focus_ < boards_; }

  // A board's value column: the time, or the score capped by the board's
  // kind; the kind's placeholder for an entry without a rank.
  void FormatBoardValue(char* text, size_t size, int32_t board, const LeaderboardEntry_t& entry) const;

 protected:
  // How a board's values are written.
  enum class ValueKind { kTime, kLevel, kSteps, kCount };
  struct BoardLook {
    int32_t titleText;
    ValueKind value;
  };

  FriendsLbPanels(CLeaderboards* screen, OperateExpl* guide, int32_t boards, int32_t panelLevelRows,
                  const BoardLook* looks);

  bool UpdateLoading() override;
  bool UpdateBrowse() override;
  bool UpdateClosing() override;
  bool HandleBoardKeys(bool& handled) override;
  void DrawLoading() override;
  void DrawBrowse() override;
  void DrawEmpty() override;
  bool HasPrevPage() const override;
  bool HasNextPage() const override;

  // The single-mode page toggles the hard boards with Z before the other board keys.
  virtual bool HandleHardKey(bool& handled);
  // Clears the per-board rows and requests the board (hard as the caller gives it).
  void LoadBoard(int32_t selector, int32_t boardId, int32_t storedHard, int32_t requestHard);
  int32_t LastPairPage() const { return boards_ / 2 - 1; }
  int32_t FocusedCount() const;
  void ClearBoardRows();
  void DrawPanel(int32_t board, int32_t top);
  void OpenProfile();
  void CursorUp();
  void CursorDown();
  // Rows on the focused board's page from its first row.
  int32_t PageRows() const;

  const int32_t boards_;
  const int32_t panelLevelRows_;
  const BoardLook* const looks_;
  int32_t focus_;
  int32_t pairPage_ = 0;
  const LeaderboardEntry_t* rows_[kMaxBoards] = {};
  int32_t firstRows_[kMaxBoards] = {};
  int32_t counts_[kMaxBoards] = {};
};
