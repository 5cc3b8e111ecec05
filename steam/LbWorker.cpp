// LbWorker: the global-top view: one download per page of ten rows, the cursor turning pages at its edges, and the rows drawn.
#include "steam/LbWorker.h"

#include <algorithm>
#include <cstdio>

#include "compat/steam/SteamApi.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "steam/CLeadeboardsDownloadData.h"
#include "steam/FriendsLbWorkerMultiMode.h"
#include "steam/FriendsLbWorkerRankedVictory.h"
#include "steam/FriendsLbWorkerSingleMode.h"
#include "steam/FriendsLbWorkerWeekly.h"

namespace {

// Shows a global ranking one page at a time, with a separate download for each page. SetBoard
// stores the choice, drops the old download and requests the ranks from rangeStart_ on;
// UpdateLoading waits for them and sets the empty flag, the row count and the cursor. Page turns
// move rangeStart_ and go through SetBoard again with the same board, which keeps the range
// because the board id has not changed. Drawing and key handling read rows straight from
// download_, so they must cope with it being null.
constexpr int kGlobalView = 2;
constexpr int kBoardNoDataText = 370;

}  // namespace

LbWorker::LbWorker(CLeaderboards* screen, OperateExpl* guide) : ILbWorker(screen, guide) {}

LbWorker::~LbWorker() = default;

bool LbWorker::IsHardAvailable() const {
  // Covers the stages and the first course, the same boards for which MakeDownload passes the hard
  // flag on.
  return HardBoardsOpen() && selector_ < kSelectorCourseB;
}

bool LbWorker::SelectBoard(int32_t selector, int32_t hard) {
  const BoardChoice choice = ChooseBoard(selector);
  // Must be compared before boardId_ is overwritten. Only the board id counts, so toggling hard or
  // turning a page is not a change and keeps the page range.
  const bool changed = choice.boardId != boardId_;
  selector_ = choice.selector;
  boardId_ = choice.boardId;
  header1_ = choice.header1 ? 1 : 0;
  header2_ = choice.header2 ? 1 : 0;
  empty_ = 1;
  aborted_ = 0;
  hard_ = hard;
  return changed;
}

void LbWorker::RestartPages() {
  firstRow_ = 0;
  cursor_ = 0;
  rowsOnPage_ = 0;
  // Ranks count from 1, while firstRow_ and cursor_ are indices from 0.
  rangeStart_ = 1;
}

// The order matters: StartDownload reads the board, the hard flag and the range, so selection and
// page restart come first.
void LbWorker::SetBoard(int32_t selector, int32_t hard) {
  const bool changed = SelectBoard(selector, hard);
  download_.reset();
  if (changed) RestartPages();
  phase_ = StartDownload() ? kLoading : kBrowsing;
}

std::unique_ptr<CLeadeboardsDownloadData> LbWorker::MakeDownload(int32_t boardId, int32_t first, int32_t last,
                                                                 int32_t kind) const {
  const auto request = static_cast<compat::steam::ELeaderboardDataRequest>(kind);
  if ((boardId >= 0 && boardId <= 60) || boardId == kCourseA) {
    return std::make_unique<CLeadeboardsDownloadSingle>(boardId, first, last, request, hard_ != 0);
  }
  // The second course has no hard variant here, so the flag is fixed to false whatever hard_
  // holds.
  if (boardId == kCourseB) return std::make_unique<CLeadeboardsDownloadSingle>(boardId, first, last, request, false);
  if (boardId >= kFirstMap && boardId <= kLastMap) {
    return std::make_unique<CLeadeboardsDownloadMulti>(boardId, first, last, request);
  }
  if (boardId == kRankedVictory) return std::make_unique<CLeadeboardsDownloadVictory>(boardId, first, last, request);
  if (boardId == kWeekly) return std::make_unique<CLeadeboardsDownloadWeekly>(boardId, first, last, request);
  // A board id outside the known ranges falls back to stage 0 without hard, so every branch
  // returns a download.
  return std::make_unique<CLeadeboardsDownloadSingle>(0, first, last, request, false);
}

bool LbWorker::StartDownload() {
  download_.reset();
  // Both ends are inclusive: start 11 with ten rows asks for ranks 11 to 20.
  download_ = MakeDownload(boardId_, rangeStart_, rangeStart_ + rowsPerPage_ - 1,
                           compat::steam::k_ELeaderboardDataRequestGlobal);
  return download_ != nullptr;
}

int32_t LbWorker::RowCount() const { return download_ != nullptr ? download_->GetEntryCount(0) : 0; }

const LbWorker::LeaderboardEntry_t* LbWorker::Row(int32_t index) const {
  return download_ != nullptr ? download_->GetEntry(0, index) : nullptr;
}

bool LbWorker::UpdateLoading() {
  // No download counts as not busy, which ends loading and leaves the page empty.
  if (!WaitForDownload(download_ != nullptr && download_->IsBusy())) return false;
  if (aborted_ != 0) {
    download_.reset();
  } else {
    UpdateEmptyFlag();
    if (empty_ == 0) OnPageLoaded();
  }
  phase_ = kBrowsing;
  if (empty_ != 0) {
    SetGuideKindHard(kGuideEmpty);
    cursor_ = 0;
    rowsOnPage_ = 0;
    firstRow_ = 0;
  }
  return true;
}

void LbWorker::UpdateEmptyFlag() {
  // Needs both a readable first row and a count other than zero; without a download both fail.
  empty_ = (Row(0) != nullptr && RowCount() != 0) ? 0 : 1;
}

void LbWorker::OnPageLoaded() {
  rowsOnPage_ = std::min(rowsPerPage_, RowCount() - firstRow_);
  // Pulls the cursor onto a short page: position 9 with four rows becomes 3. The inner max keeps
  // the upper bound from falling below 0, which std::clamp does not allow.
  cursor_ = std::clamp(cursor_, 0, std::max(rowsOnPage_ - 1, 0));
  SetGuideKindHard(kGuidePage);
}

bool LbWorker::UpdateBrowse() {
  bool handled = false;
  const bool leave = HandleBoardKeys(handled);
  // After a board key the rows may belong to a download already dropped, so the row keys wait for
  // another frame. On an empty page the board keys alone work.
  if (handled || empty_ != 0) return leave;
  if (KeyPressed(kKeyDecide)) {
    PlaySE(0);
    OpenProfile();
  } else if (KeyRepeated(kKeyUp)) {
    CursorUp();
  } else if (KeyRepeated(kKeyDown)) {
    CursorDown();
  } else if (KeyPressed(kKeyPrevPage)) {
    PrevPage();
  } else if (KeyPressed(kKeyNextPage)) {
    NextPage();
  }
  return false;
}

bool LbWorker::UpdateClosing() {
  download_.reset();
  return true;
}

void LbWorker::OpenProfile() {
  // The cursor is relative to the page, so firstRow_ turns it into an index into the download.
  const LeaderboardEntry_t* row = Row(firstRow_ + cursor_);
  compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  if (row != nullptr && friends != nullptr) friends->ActivateGameOverlayToUser("steamid", row->m_steamIDUser);
}

void LbWorker::CursorUp() {
  PlaySE(1);
  if (--cursor_ >= 0) return;
  if (HasPrevPage()) {
    PrevPage();
    // Set after PrevPage, which would otherwise work with the new position. The value survives the
    // reload, and OnPageLoaded trims it if fewer rows arrive.
    cursor_ = rowsPerPage_ - 1;
  } else {
    cursor_ = 0;
  }
}

void LbWorker::CursorDown() {
  PlaySE(1);
  if (++cursor_ < rowsOnPage_) return;
  if (HasNextPage()) {
    NextPage();
    cursor_ = 0;
  } else {
    // No further page: the cursor goes back to the last row, or to 0 when there are no rows.
    cursor_ = std::max(rowsOnPage_ - 1, 0);
  }
}

bool LbWorker::HasNextPage() const {
  // A page that is not full is the last one. For a full page the last row decides: rank 20 of 35
  // has a successor, rank 35 of 35 does not.
  if (Row(0) == nullptr || rowsOnPage_ < rowsPerPage_) return false;
  const LeaderboardEntry_t* last = Row(firstRow_ + rowsPerPage_ - 1);
  return last != nullptr && last->m_nGlobalRank < download_->GetTotalCount(0);
}

bool LbWorker::HasPrevPage() const {
  const LeaderboardEntry_t* first = Row(firstRow_);
  return first != nullptr && first->m_nGlobalRank > 1;
}

// Turns the page by asking for the next range. On the last page the key moves the cursor to the
// bottom row instead, with a sound only if it moves.
void LbWorker::NextPage() {
  if (HasNextPage()) {
    PlaySE(1);
    rangeStart_ += rowsPerPage_;
    firstRow_ = 0;
    SetGuideKind(kGuideLoading);
    SetBoard(selector_, hard_);
    return;
  }
  const int32_t last = std::max(rowsOnPage_ - 1, 0);
  if (cursor_ != last) {
    PlaySE(1);
    cursor_ = last;
  }
  phase_ = kBrowsing;
}

void LbWorker::PrevPage() {
  if (HasPrevPage()) {
    PlaySE(1);
    // Stops at rank 1, so a start of 5 goes to 1 and not to -5.
    rangeStart_ = std::max(rangeStart_ - rowsPerPage_, 1);
    firstRow_ = 0;
    SetGuideKind(kGuideLoading);
    SetBoard(selector_, hard_);
    return;
  }
  if (cursor_ != 0) {
    PlaySE(1);
    cursor_ = 0;
  }
  phase_ = kBrowsing;
}

void LbWorker::SwitchView() {
  std::unique_ptr<ILbWorker> next;
  if (boardId_ >= kFirstMap && boardId_ <= kLastMap) {
    next = std::make_unique<FriendsLbWorkerMultiMode>(screen_, guide_);
    // The map view counts its boards from 0, so board 154 becomes 4.
    next->SetBoard(boardId_ - kFirstMap, hard_);
  } else if (boardId_ == kRankedVictory) {
    next = std::make_unique<FriendsLbWorkerRankedVictory>(screen_, guide_);
    next->SetBoard(0, hard_);
  } else if (boardId_ == kWeekly) {
    next = std::make_unique<FriendsLbWorkerWeekly>(screen_, guide_);
    next->SetBoard(0, hard_);
  } else {
    next = std::make_unique<FriendsLbWorkerSingleMode>(screen_, guide_);
    next->SetBoard(selector_, hard_);
  }
  // The new worker has already chosen its board and asked for it by now; the screen receives it
  // ready to load.
  HandOver(std::move(next));
}

void LbWorker::DrawLoading() { DrawLoadingDots(); }

void LbWorker::DrawBrowse() {
  DrawColumnTitles(ValueTitleText());
  if (empty_ != 0) {
    DrawEmpty();
  } else {
    DrawRows();
  }
}

int32_t LbWorker::NoDataText() const { return kBoardNoDataText; }

void LbWorker::DrawEmpty() {
  // A cancelled download shows placeholder rows, while a board that really has no entries shows
  // the message.
  if (aborted_ != 0) {
    for (int32_t row = 0; row < rowsPerPage_; ++row) DrawEmptyRow(row);
    return;
  }
  DrawCentred(ILbWorker::kNoDataSlot, GetTextById(NoDataText()), 640.0f, 360.0f);
}

void LbWorker::DrawViewTabs() { DrawTabs(kGlobalView); }

void LbWorker::DrawRows() {
  DrawCursorMark(ILbWorker::kCursorSlot, kListCursorX, ListRowY(cursor_));
  const int32_t count = RowCount();
  for (int32_t row = 0; row < rowsPerPage_; ++row) {
    // Rows past the end of the download become placeholders, so the list keeps its full height on
    // a short page.
    const LeaderboardEntry_t* entry = firstRow_ + row < count ? Row(firstRow_ + row) : nullptr;
    if (entry != nullptr) {
      DrawRow(row, *entry);
    } else {
      DrawEmptyRow(row);
    }
  }
}

void LbWorker::DrawRow(int32_t row, const LeaderboardEntry_t& entry) {
  const float y = ListRowY(row);
  char text[32];
  // Pads the rank to six digits, 42 to 000042. The same buffer can take the value further down
  // because DrawWindowText has copied the text.
  std::snprintf(text, sizeof text, "%06d", entry.m_nGlobalRank);
  DrawWindowText(text, kRankColumnX, y, ILbWorker::kListRowScale);
  compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  // Without the friends interface the name column stays blank, but rank and value are still drawn.
  if (friends != nullptr)
    DrawWindowText(friends->GetFriendPersonaName(entry.m_steamIDUser), kNameColumnX, y, ILbWorker::kListRowScale);
  if (IsRankedBoard()) {
    std::snprintf(text, sizeof text, "%d", entry.m_nScore);
  } else {
    FormatTime(text, sizeof text, entry);
  }
  DrawWindowText(text, kValueColumnX, y, ILbWorker::kListRowScale);
}

void LbWorker::DrawEmptyRow(int32_t row) {
  if (IsRankedBoard()) {
    DrawPlaceholderRow(ListRowY(row), kScorePlaceholder);
    return;
  }
  char time[32];
  // An entry without a rank makes FormatTime return the placeholder with the separators of the
  // current language.
  FormatTime(time, sizeof time, LeaderboardEntry_t{});
  DrawPlaceholderRow(ListRowY(row), time);
}
