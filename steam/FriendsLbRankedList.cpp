// FriendsLbRankedList: loading a ranked board's top rows, the list keys and the rows drawn ten a page.
#include "steam/FriendsLbRankedList.h"

#include <algorithm>
#include <cstdio>

#include "compat/steam/SteamApi.h"
#include "runtime/text/TextTable.h"

namespace {

// Runs a page made of a single board, read as board 0 of the download. LoadBoard resets the page
// and asks for the entries, UpdateLoading waits for them, and UpdateBrowse passes the row keys on.
// The selected entry is firstRow_ + cursor_, so both return to 0 on a load and on an empty result.
// The count is not stored but read through EntryCount at each use, which gives 0 when there is no
// download.
constexpr float kNameScale = 0.6f;

}  // namespace

FriendsLbRankedList::FriendsLbRankedList(CLeaderboards* screen, OperateExpl* guide, int32_t boardId, bool header1)
    : IFriendsLbWorker(screen, guide), ownBoardId_(boardId) {
  rowsPerPage_ = 10;
  header1_ = header1 ? 1 : 0;
  header2_ = 1;
}

void FriendsLbRankedList::LoadBoard() {
  selector_ = 0;
  boardId_ = ownBoardId_;
  hard_ = 0;
  firstRow_ = 0;
  cursor_ = 0;
  rowsOnPage_ = 0;
  ReleaseDownload();
  // The result can be ignored: a refused request sets the guide and the browsing phase itself, and
  // the rows are already 0. empty_ must be 1 by now, which the SetBoard overrides see to.
  RequestBoard(boardId_, 0);
}

bool FriendsLbRankedList::UpdateLoading() {
  if (!DownloadFinished()) return false;
  if (empty_ == 0) {
    cursor_ = 0;
    firstRow_ = 0;
    // With 23 entries the first page gets 10 rows, with 4 entries it gets 4.
    FitPage(0, EntryCount(0));
    SetGuideKind(kGuidePage);
  }
  phase_ = kBrowsing;
  if (empty_ != 0) {
    SetGuideKindHard(kGuideEmpty);
    firstRow_ = 0;
    cursor_ = 0;
    rowsOnPage_ = 0;
  }
  return true;
}

bool FriendsLbRankedList::UpdateBrowse() {
  bool handled = false;
  const bool leave = HandleBoardKeys(handled);
  // An empty page skips the row keys, as there is no entry to select.
  if (handled || empty_ != 0) return leave;
  HandleRowKeys(0, firstRow_, EntryCount(0));
  return false;
}

bool FriendsLbRankedList::UpdateClosing() {
  ReleaseDownload();
  return true;
}

void FriendsLbRankedList::NextPage() { NextLocalPage(firstRow_, EntryCount(0)); }

void FriendsLbRankedList::PrevPage() { PrevLocalPage(firstRow_, EntryCount(0)); }

void FriendsLbRankedList::DrawBrowse() {
  DrawColumnTitles(ValueTitleText());
  if (empty_ != 0) {
    DrawEmpty();
    return;
  }
  DrawCursorMark(ILbWorker::kCursorSlot, kListCursorX, ListRowY(cursor_));
  compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  const int32_t count = EntryCount(0);
  for (int32_t row = 0; row < rowsPerPage_; ++row) {
    const LeaderboardEntry_t* entry = firstRow_ + row < count ? Entry(0, firstRow_ + row) : nullptr;
    if (entry == nullptr) {
      DrawEmptyRow(row);
      continue;
    }
    const float y = ListRowY(row);
    char text[32];
    std::snprintf(text, sizeof text, "%06d", entry->m_nGlobalRank);
    DrawWindowText(text, kRankColumnX, y, ILbWorker::kListRowScale);
    if (friends != nullptr) DrawWindowText(friends->GetFriendPersonaName(entry->m_steamIDUser), kNameColumnX, y, kNameScale);
    std::snprintf(text, sizeof text, "%d", entry->m_nScore);
    DrawWindowText(text, kValueColumnX, y, ILbWorker::kListRowScale);
  }
}

void FriendsLbRankedList::DrawEmpty() {
  // After an abort the page shows placeholder rows, since nothing is known about the board's data.
  if (aborted_ != 0) {
    for (int32_t row = 0; row < rowsPerPage_; ++row) DrawEmptyRow(row);
    return;
  }
  DrawCentred(ILbWorker::kNoDataSlot, GetTextById(ILbWorker::kFriendsNoDataText), 640.0f, 360.0f);
}

void FriendsLbRankedList::DrawEmptyRow(int32_t row) { DrawPlaceholderRow(ListRowY(row), kLongPlaceholder); }
