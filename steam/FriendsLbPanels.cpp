// FriendsLbPanels: loading the boards of a stage or map, the panel level and a board in focus, and the two panels drawn.
#include "steam/FriendsLbPanels.h"

#include <algorithm>
#include <cstdio>

#include "compat/steam/SteamApi.h"
#include "platform/graphics/Colours.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"

namespace {

// Shows the boards of one stage or map as pairs of small panels, and lets one board take the focus
// and be paged through. LoadBoard asks for the download, UpdateLoading waits for it and copies the
// row counts, and UpdateBrowse then sends the keys to the panel level or to the focused board's
// rows. focus_ doubles as the mode: below boards_ it is a board's index, and equal to boards_ it
// means the panel level, so HasFocus must hold before it indexes an array. cursor_ serves both
// levels, as a panel's place 0-1 or as a row of the page.
constexpr int kMarkSlot = 19;

// Panel layout: the second panel sits 200 pixels below the first.
constexpr float kPanelGap = 200.0f;
constexpr float kPanelColumnTitleY = 224.0f;
constexpr float kColumnTitleScale = 0.8f;
constexpr float kFirstRowY = 256.0f;
constexpr float kRowStep = 24.0f;
constexpr float kNoDataY = 304.0f;
constexpr float kMarkX = ILbWorker::kRankColumnX - 24.0f;
constexpr float kPanelRowScale = 0.6f;
constexpr float kDepth = 9000.0f;

// More pairs to the right or left, at the panel level.
constexpr float kPairArrowY = 160.0f;
constexpr float kRightArrowX = 1184.0f;
constexpr float kLeftArrowX = 78.0f;

constexpr int32_t kLevelCap = 99;
constexpr int32_t kStepsCap = 999;
constexpr int32_t kCountCap = 999999;

float PanelTop(int32_t place) { return kPanelGap * static_cast<float>(place); }
// Row 2 of the second panel lies at 200 + 256 + 2 * 24 = 504.
float RowY(int32_t row, float top) { return top + kFirstRowY + kRowStep * static_cast<float>(row); }

}  // namespace

// The clamp keeps board indexes inside the kMaxBoards arrays. looks is kept as a pointer, so it
// needs an entry for each board and must outlive the worker. focus_ starts at boards_, so the page
// opens at the panel level.
FriendsLbPanels::FriendsLbPanels(CLeaderboards* screen, OperateExpl* guide, int32_t boards, int32_t panelLevelRows,
                                 const BoardLook* looks)
    : IFriendsLbWorker(screen, guide),
      boards_(std::clamp(boards, 2, kMaxBoards)),
      panelLevelRows_(panelLevelRows),
      looks_(looks),
      focus_(boards_) {
  rowsPerPage_ = kPanelRows;
  rowsOnPage_ = 2;
}

int32_t FriendsLbPanels::GetBoardRowCount(int32_t board) const {
  return board >= 0 && board < boards_ ? counts_[board] : 0;
}

int32_t FriendsLbPanels::GetBoardFirstRow(int32_t board) const {
  return board >= 0 && board < boards_ ? firstRows_[board] : 0;
}

void FriendsLbPanels::FormatBoardValue(char* text, size_t size, int32_t board, const LeaderboardEntry_t& entry) const {
  if (text == nullptr || size == 0) return;
  // A board outside the range is written as a plain count, so looks_ is not indexed past its end.
  const ValueKind kind = board >= 0 && board < boards_ ? looks_[board].value : ValueKind::kCount;
  if (kind == ValueKind::kTime) {
    FormatTime(text, size, entry);
    return;
  }
  const char* placeholder = kLongPlaceholder;
  int32_t cap = kCountCap;
  if (kind == ValueKind::kLevel) {
    placeholder = kShortPlaceholder;
    cap = kLevelCap;
  } else if (kind == ValueKind::kSteps) {
    placeholder = kMediumPlaceholder;
    cap = kStepsCap;
  }
  if (entry.m_nGlobalRank <= 0) {
    std::snprintf(text, size, "%s", placeholder);
  } else {
    // Only the upper end is capped: a level of 150 is written as 99.
    std::snprintf(text, size, "%d", std::min(entry.m_nScore, cap));
  }
}

void FriendsLbPanels::ClearBoardRows() {
  std::fill(std::begin(counts_), std::end(counts_), 0);
  std::fill(std::begin(firstRows_), std::end(firstRows_), 0);
}

// storedHard goes into hard_, which SwitchView hands on; requestHard only picks the download, so
// the two may differ. The counts are cleared along with the download they were taken from.
void FriendsLbPanels::LoadBoard(int32_t selector, int32_t boardId, int32_t storedHard, int32_t requestHard) {
  selector_ = selector;
  boardId_ = boardId;
  hard_ = storedHard;
  ClearBoardRows();
  ReleaseDownload();
  // The focus stays: a reload (another board, the other difficulty) keeps the
  // board in focus. A page that cannot be asked for is empty at once.
  if (!RequestBoard(boardId, requestHard)) ShowEmptyPage();
}

// Leaves empty_ alone: after a refused request it still holds the 1 that SetBoard stored before
// calling LoadBoard. The pair page stays as well.
void FriendsLbPanels::ShowEmptyPage() {
  SetGuideKindHard(kGuideEmpty);
  std::fill(std::begin(firstRows_), std::end(firstRows_), 0);
  cursor_ = 0;
  rowsOnPage_ = 0;
  focus_ = boards_;
}

bool FriendsLbPanels::UpdateLoading() {
  if (!DownloadFinished()) return false;
  if (empty_ == 0) {
    for (int32_t board = 0; board < boards_; ++board) counts_[board] = EntryCount(board);
    if (!HasFocus()) {
      std::fill(std::begin(firstRows_), std::end(firstRows_), 0);
      rowsOnPage_ = panelLevelRows_;
      SetGuideKindHard(kGuidePanels);
    } else {
      SetGuideKindHard(kGuidePage);
      int32_t& first = firstRows_[focus_];
      const int32_t count = counts_[focus_];
      // Keeps the first row inside the board: one at or past the end moves to the start of the
      // last page. With 12 rows at 5 a page that is 11 / 5 * 5 = 10; a board without rows gives 0.
      if (first >= count) first = std::max(count - 1, 0) / rowsPerPage_ * rowsPerPage_;
      FitPage(first, count);
    }
  }
  phase_ = kBrowsing;
  // In this case the counts were not copied and keep the 0 from LoadBoard. A focus kept over the
  // reload is dropped here.
  if (empty_ != 0) ShowEmptyPage();
  return true;
}

void FriendsLbPanels::Unfocus() {
  // Must come before focus_ is overwritten: board 5 was the second panel of its pair, so the
  // cursor returns to place 1. pairPage_ does not change while a board has the focus, so the same
  // pair is shown again.
  cursor_ = focus_ % 2;
  focus_ = boards_;
  std::fill(std::begin(firstRows_), std::end(firstRows_), 0);
  rowsOnPage_ = panelLevelRows_;
  SetGuideKindHard(kGuidePanels);
}

bool FriendsLbPanels::HandleBoardKeys(bool& handled) {
  if (HasFocus() && KeyPressed(kKeyCancel)) {
    PlaySE(2);
    Unfocus();
    // Stops UpdateBrowse from running the panel keys on the same press, now that the focus is
    // gone.
    handled = true;
    return false;
  }
  return IFriendsLbWorker::HandleBoardKeys(handled);
}

bool FriendsLbPanels::UpdateBrowse() {
  bool handled = false;
  const bool leave = HandleBoardKeys(handled);
  if (handled) return leave;
  if (HasFocus()) {
    // The first row goes by reference, so a page turn is written straight back to this board.
    HandleRowKeys(focus_, firstRows_[focus_], counts_[focus_]);
  } else {
    HandlePanelKeys();
  }
  return false;
}

void FriendsLbPanels::HandlePanelKeys() {
  if (empty_ == 0 && KeyPressed(kKeyDecide)) {
    PlaySE(0);
    // Two boards to a pair page: place 1 on pair page 2 opens board 1 + 2 * 2 = 5.
    focus_ = std::min(cursor_, 1) + 2 * pairPage_;
    // From here cursor_ counts rows, so it restarts at 0 once the panel's place has been used.
    cursor_ = 0;
    std::fill(std::begin(firstRows_), std::end(firstRows_), 0);
    FitPage(0, counts_[focus_]);
    SetGuideKindHard(kGuidePage);
    return;
  }
  // With two panels, up and down both mean the other one.
  if (empty_ == 0 && (KeyRepeated(kKeyUp) || KeyRepeated(kKeyDown))) {
    PlaySE(1);
    cursor_ = (cursor_ + 1) % 2;
    return;
  }
  // Turning pairs does not depend on empty_, so it works on an empty page too.
  if (KeyPressed(kKeyPrevPage)) {
    if (pairPage_ > 0) {
      PlaySE(1);
      --pairPage_;
    }
    return;
  }
  if (KeyPressed(kKeyNextPage)) {
    // Eight boards make pair pages 0-3, four make 0-1.
    if (pairPage_ < LastPairPage()) {
      PlaySE(1);
      ++pairPage_;
    }
    return;
  }
}

bool FriendsLbPanels::UpdateClosing() {
  ClearBoardRows();
  ReleaseDownload();
  return true;
}

bool FriendsLbPanels::HasNextPage() const {
  // The focus test has to come first: at the panel level focus_ is boards_, which with eight
  // boards is past the end of both arrays.
  return HasFocus() && HasNextLocalPage(firstRows_[focus_], counts_[focus_]);
}

bool FriendsLbPanels::HasPrevPage() const { return HasFocus() && HasPrevLocalPage(firstRows_[focus_]); }

void FriendsLbPanels::NextPage() {
  if (HasFocus()) NextLocalPage(firstRows_[focus_], counts_[focus_]);
}

void FriendsLbPanels::PrevPage() {
  if (HasFocus()) PrevLocalPage(firstRows_[focus_], counts_[focus_]);
}

void FriendsLbPanels::DrawBrowse() {
  for (int32_t place = 0; place < 2; ++place) DrawPanel(2 * pairPage_ + place, PanelTop(place));
  DrawPanelCursor();
  // With a board in focus the page keys turn its rows, not the pairs, so the pair arrows are left
  // out.
  if (!HasFocus()) {
    if (pairPage_ < LastPairPage()) DrawArrow(kRightArrowX, kPairArrowY, true);
    if (pairPage_ > 0) DrawArrow(kLeftArrowX, kPairArrowY, false);
  }
}

// DrawPanel writes the no-data text itself, so an empty page keeps its panels and column titles.
void FriendsLbPanels::DrawEmpty() { DrawBrowse(); }

void FriendsLbPanels::DrawPanelCursor() const {
  if (HasFocus()) {
    // Board 5 is drawn in the second panel, so its row 3 is marked at 200 + 256 + 72 = 528.
    DrawCursorMark(kMarkSlot, kMarkX, RowY(cursor_, PanelTop(focus_ % 2)));
  } else if (empty_ == 0) {
    DrawCursorMark(kMarkSlot, kMarkX, PanelTop(std::min(cursor_, 1)) + kPanelColumnTitleY);
  }
}

void FriendsLbPanels::DrawPanel(int32_t board, float top) {
  if (board < 0 || board >= boards_) return;
  const float titleY = top + kPanelColumnTitleY;
  SetTextSlot(0, GetTextById(ILbWorker::kRankTitleText), ILbWorker::kColumnSlot, 0, 0.0f, 0);
  DrawTextSlot(ILbWorker::kColumnSlot, kRankColumnX, titleY, kDepth, kColumnTitleScale, colour::kWhite);
  SetTextSlot(0, GetTextById(ILbWorker::kNameTitleText), ILbWorker::kColumnSlot, 0, 0.0f, 0);
  DrawTextSlot(ILbWorker::kColumnSlot, kNameColumnX, titleY, kDepth, kColumnTitleScale, colour::kWhite);
  const char* title = GetTextById(looks_[board].titleText);
  char marked[CFontDevice::kMaxTextBytes + 1];
  if (board == focus_) {
    // title points into this buffer afterwards, so marked has to live until the title is drawn. A
    // title too long for it is cut.
    std::snprintf(marked, sizeof marked, "<%s>", title);
    title = marked;
  }
  DrawCentred(ILbWorker::kColumnSlot, title, kValueColumnX, titleY, kColumnTitleScale);

  // An aborted download is not reported as no data: it goes on to the rows, which become
  // placeholders because the counts are 0.
  if (empty_ != 0 && aborted_ == 0) {
    DrawCentred(ILbWorker::kNoDataSlot, GetTextById(ILbWorker::kFriendsNoDataText), 640.0f, top + kNoDataY);
    return;
  }
  compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  const int32_t first = firstRows_[board];
  for (int32_t row = 0; row < kPanelRows; ++row) {
    const float y = RowY(row, top);
    char value[32];
    const LeaderboardEntry_t* entry = first + row < counts_[board] ? Entry(board, first + row) : nullptr;
    if (entry == nullptr) {
      // An entry without a rank makes the formatter write the placeholder of this board's kind.
      FormatBoardValue(value, sizeof value, board, LeaderboardEntry_t{});
      DrawPlaceholderRow(y, value);
      continue;
    }
    char place[32];
    // The place in this list counts from 1, with the global rank in brackets: first row 5, row 2
    // and rank 123 give "008(000123)".
    std::snprintf(place, sizeof place, "%03u(%06d)", static_cast<unsigned>(first + row + 1), entry->m_nGlobalRank);
    DrawWindowText(place, kRankColumnX, y, kPanelRowScale);
    if (friends != nullptr)
      DrawWindowText(friends->GetFriendPersonaName(entry->m_steamIDUser), kNameColumnX, y, kPanelRowScale);
    FormatBoardValue(value, sizeof value, board, *entry);
    DrawWindowText(value, kValueColumnX, y, kPanelRowScale);
  }
}
