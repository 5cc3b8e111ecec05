// LbWorkerMyScore: the around-my-score view: the first download is centred on the player's own row, later pages are global pages.
#include "steam/LbWorkerMyScore.h"

#include <algorithm>

#include "steam/CLeadeboardsDownloadData.h"

namespace {

constexpr int kAroundMeView = 1;
constexpr int kMyScoreNoDataText = 369;

}  // namespace

LbWorkerMyScore::LbWorkerMyScore(CLeaderboards* screen, OperateExpl* guide) : LbWorker(screen, guide) {}

void LbWorkerMyScore::SetBoard(int32_t selector, int32_t hard) {
  // The download is kept for StartDownload, which reads the board total from it.
  if (SelectBoard(selector, hard)) {
    RestartPages();
    centreOnMe_ = 1;
  }
  phase_ = StartDownload() ? kLoading : kBrowsing;
}

bool LbWorkerMyScore::StartDownload() {
  const int32_t total = download_ != nullptr ? download_->GetTotalCount(0) : 0;
  download_.reset();
  if (centreOnMe_ != 0) {
    download_ = MakeDownload(boardId_, -rowsPerPage_, rowsPerPage_,
                             compat::steam::k_ELeaderboardDataRequestGlobalAroundUser);
  } else {
    // A page ends at the board's last row. A total that does not reach the
    // page (unknown after a cancelled load, or from the other difficulty's
    // board) asks for a whole page rather than an empty range.
    int32_t last = rangeStart_ + std::min(total - rangeStart_, rowsPerPage_ - 1);
    if (last < rangeStart_) last = rangeStart_ + rowsPerPage_ - 1;
    download_ = MakeDownload(boardId_, rangeStart_, last, compat::steam::k_ELeaderboardDataRequestGlobal);
  }
  return download_ != nullptr;
}

void LbWorkerMyScore::OnPageLoaded() {
  if (centreOnMe_ == 0) {
    LbWorker::OnPageLoaded();
    return;
  }
  SetGuideKindHard(kGuidePage);
  centreOnMe_ = 0;
  const int32_t count = RowCount();
  const LeaderboardEntry_t* mine = download_->GetMyEntry(0);
  if (mine != nullptr && mine->m_nGlobalRank > 0) {
    // The page is the one a global view would show the player's row on.
    firstRow_ = 0;
    rangeStart_ = 1;
    for (int32_t i = 0; i < count; ++i) {
      const LeaderboardEntry_t* row = Row(i);
      if (row == nullptr) break;
      if (row->m_nGlobalRank > 0 && (row->m_nGlobalRank - 1) % rowsPerPage_ == 0) {
        firstRow_ = i;
        rangeStart_ = row->m_nGlobalRank;
      }
      if (row == mine) break;
    }
    cursor_ = (mine->m_nGlobalRank - 1) % rowsPerPage_;
  }
  rowsOnPage_ = std::min(rowsPerPage_, count - firstRow_);
  cursor_ = std::clamp(cursor_, 0, std::max(rowsOnPage_ - 1, 0));
}

void LbWorkerMyScore::SwitchView() {
  auto next = std::make_unique<LbWorker>(screen_, guide_);
  next->SetBoard(selector_, hard_);
  HandOver(std::move(next));
}

void LbWorkerMyScore::DrawViewTabs() { DrawTabs(kAroundMeView); }

int32_t LbWorkerMyScore::NoDataText() const { return kMyScoreNoDataText; }
