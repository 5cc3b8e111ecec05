// FriendsLbPanels: the stage and versus friends pages, which show every board of a stage or map as small panels, two at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "steam/IFriendsLbWorker.h"

class FriendsLbPanels : public IFriendsLbWorker {
 public:
  static constexpr int32_t kMaxBoards = 8;
  static constexpr int32_t kPanelRows = 5;

  // How a board's values are written, and its panel's title text.
  enum class ValueKind { kTime, kLevel, kSteps, kCount };
  struct BoardLook {
    int32_t titleText;
    ValueKind value;
  };

  // Turn the focused board's page.
  void NextPage() override;
  void PrevPage() override;

  // 0..boards-1 a board, boards: the panel level.
  int32_t GetFocus() const { return focus_; }
  bool HasFocus() const { return focus_ < boards_; }
  int32_t GetPairPage() const { return pairPage_; }
  int32_t GetBoardCount() const { return boards_; }
  // The rows a board holds and its page's first row (0 outside the boards).
  int32_t GetBoardRowCount(int32_t board) const;
  int32_t GetBoardFirstRow(int32_t board) const;

  // A board's value column: the time, or the score capped by the board's
  // kind; the kind's placeholder for an entry without a rank.
  void FormatBoardValue(char* text, size_t size, int32_t board, const LeaderboardEntry_t& entry) const;

 protected:
  // boards of the given looks; panelLevelRows is the page's row count at the panel level.
  FriendsLbPanels(CLeaderboards* screen, OperateExpl* guide, int32_t boards, int32_t panelLevelRows,
                  const BoardLook* looks);

  bool UpdateLoading() override;
  bool UpdateBrowse() override;
  bool UpdateClosing() override;
  // X with a board in focus goes back to the panel level instead of leaving.
  bool HandleBoardKeys(bool& handled) override;
  void DrawBrowse() override;
  void DrawEmpty() override;
  bool HasPrevPage() const override;
  bool HasNextPage() const override;

  // Keeps the board: clears the per-board rows and asks for the board
  // (requestHard as the caller gives it).
  void LoadBoard(int32_t selector, int32_t boardId, int32_t storedHard, int32_t requestHard);

 private:
  int32_t LastPairPage() const { return boards_ / 2 - 1; }
  void ClearBoardRows();
  // The empty page: first rows, cursor and rows 0, no focus.
  void ShowEmptyPage();
  void Unfocus();
  void HandlePanelKeys();
  void DrawPanel(int32_t board, float top);
  void DrawPanelCursor() const;

  const int32_t boards_;
  const int32_t panelLevelRows_;
  const BoardLook* const looks_;
  int32_t focus_;
  int32_t pairPage_ = 0;
  int32_t firstRows_[kMaxBoards] = {};
  int32_t counts_[kMaxBoards] = {};
};
