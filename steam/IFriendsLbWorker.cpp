// IFriendsLbWorker: the holder's download, the view switch and the local paging the friends pages share.
#include "steam/IFriendsLbWorker.h"

#include <algorithm>

#include "compat/steam/SteamApi.h"
#include "runtime/services/ServiceWrappers.h"
#include "steam/CFriendsLeaderboard.h"
#include "steam/LbWorkerMyScore.h"

namespace {

// Gives the friends pages a common download, page arithmetic and row keys. RequestBoard starts a
// download through holder_, DownloadFinished is polled until it settles empty_, and Entry and
// EntryCount then read the result. The paging methods take the first row by reference, so a page
// may keep one or several, while cursor_ and rowsOnPage_ are shared and have to be refitted
// whenever the first row moves.
constexpr int kFriendsView = 0;

}  // namespace

IFriendsLbWorker::IFriendsLbWorker(CLeaderboards* screen, OperateExpl* guide)
    : ILbWorker(screen, guide), holder_(std::make_unique<CFriendsLeaderboard>()) {}

// Defined here because deleting holder_ needs the complete CFriendsLeaderboard type.
IFriendsLbWorker::~IFriendsLbWorker() = default;

void IFriendsLbWorker::SwitchView() {
  auto next = std::make_unique<LbWorkerMyScore>(screen_, guide_);
  // The other view counts along the whole ring, so it gets RingSelector and not the page's own
  // selector_.
  next->SetBoard(RingSelector(), hard_);
  HandOver(std::move(next));
}

void IFriendsLbWorker::DrawViewTabs() { DrawTabs(kFriendsView); }

CLeadeboardsDownloadData* IFriendsLbWorker::Download() const { return holder_->Download(); }

void IFriendsLbWorker::ReleaseDownload() { holder_->ReleaseDownload(); }

const IFriendsLbWorker::LeaderboardEntry_t* IFriendsLbWorker::Entry(int32_t board, int32_t index) const {
  const CLeadeboardsDownloadData* download = Download();
  return download != nullptr ? download->GetEntry(board, index) : nullptr;
}

int32_t IFriendsLbWorker::EntryCount(int32_t board) const {
  const CLeadeboardsDownloadData* download = Download();
  return download != nullptr ? download->GetEntryCount(board) : 0;
}

bool IFriendsLbWorker::RequestBoard(int32_t boardId, int32_t hard) {
  if (holder_->Request(boardId, hard != 0)) {
    SetGuideKind(kGuideLoading);
    ResetLoadingDots();
    phase_ = kLoading;
    return true;
  }
  // A refused request goes straight to browsing, so the caller has to bring its own rows to an
  // empty state.
  SetGuideKindHard(kGuideEmpty);
  phase_ = kBrowsing;
  return false;
}

bool IFriendsLbWorker::DownloadFinished() {
  if (!WaitForDownload(!holder_->Update())) return false;
  if (aborted_ != 0) ReleaseDownload();
  // Board 0 decides for the whole page, whatever the other boards hold.
  empty_ = (Entry(0, 0) != nullptr && EntryCount(0) >= 1) ? 0 : 1;
  return true;
}

void IFriendsLbWorker::FitPage(int32_t first, int32_t count) {
  // With 23 rows at 10 a page, first row 20 leaves 3 rows, and a cursor on 7 is pulled back to 2.
  // Without rows both become 0.
  rowsOnPage_ = std::clamp(count - first, 0, rowsPerPage_);
  cursor_ = std::clamp(cursor_, 0, std::max(rowsOnPage_ - 1, 0));
}

void IFriendsLbWorker::NextLocalPage(int32_t& first, int32_t count) {
  if (HasNextLocalPage(first, count)) {
    PlaySE(1);
    first += rowsPerPage_;
    FitPage(first, count);
    return;
  }
  // On the last page the key moves the cursor to the last row instead, and does nothing if it is
  // there already.
  const int32_t last = std::max(rowsOnPage_ - 1, 0);
  if (cursor_ != last) {
    PlaySE(1);
    cursor_ = last;
  }
}

void IFriendsLbWorker::PrevLocalPage(int32_t& first, int32_t count) {
  if (HasPrevLocalPage(first)) {
    PlaySE(1);
    first -= rowsPerPage_;
    FitPage(first, count);
    return;
  }
  if (cursor_ != 0) {
    PlaySE(1);
    cursor_ = 0;
  }
}

void IFriendsLbWorker::HandleRowKeys(int32_t board, int32_t& first, int32_t count) {
  if (KeyPressed(kKeyDecide)) {
    // The row test also covers a page without rows, where cursor_ is 0 but no entry may be used.
    const LeaderboardEntry_t* row = cursor_ < rowsOnPage_ ? Entry(board, first + cursor_) : nullptr;
    compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
    if (row != nullptr && friends != nullptr) {
      PlaySE(0);
      friends->ActivateGameOverlayToUser("steamid", row->m_steamIDUser);
    }
  } else if (KeyRepeated(kKeyUp)) {
    PlaySE(1);
    if (--cursor_ < 0) {
      if (HasPrevLocalPage(first)) {
        PrevLocalPage(first, count);
        // cursor_ was -1 and the page turn raised it to 0; moving up has to land on the new page's
        // last row.
        cursor_ = std::max(rowsOnPage_ - 1, 0);
      } else {
        cursor_ = 0;
      }
    }
  } else if (KeyRepeated(kKeyDown)) {
    PlaySE(1);
    if (++cursor_ >= rowsOnPage_) {
      if (HasNextLocalPage(first, count)) {
        NextLocalPage(first, count);
        cursor_ = 0;
      } else {
        // Without rows this gives 0, not -1.
        cursor_ = std::max(rowsOnPage_ - 1, 0);
      }
    }
  } else if (KeyPressed(kKeyPrevPage)) {
    PrevLocalPage(first, count);
  } else if (KeyPressed(kKeyNextPage)) {
    NextLocalPage(first, count);
  }
}
