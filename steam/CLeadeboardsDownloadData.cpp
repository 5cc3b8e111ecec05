// The download objects: one request per board at construction, rows read by board index.
#include "steam/CLeadeboardsDownloadData.h"

#include <cstdio>

using compat::steam::k_ELeaderboardDataRequestFriends;

// Runs a group of leaderboard downloads as one object. A derived constructor hands its board
// array, request kind and row range to the base and then calls RequestAll, which builds each
// board's name through FormatBoardName and sends one request per board. Callers poll IsBusy and
// then read rows by board index. The base only points at the array; the derived object owns it.
CLeadeboardsDownloadData::CLeadeboardsDownloadData(int32_t boardId, CLeaderboardDownload* boards, int boardCount,
                                                   ELeaderboardDataRequest kind, int32_t start, int32_t end)
    : boardId_(boardId), boards_(boards), boardCount_(boardCount), kind_(kind), rangeStart_(start), rangeEnd_(end) {}

void CLeadeboardsDownloadData::RequestAll() {
  for (int board = 0; board < boardCount_; ++board) {
    char name[kNameSize];
    FormatBoardName(board, name);
    // The result is not looked at: a board still in flight keeps its running request, one that
    // could not be sent stays empty, and the remaining boards are asked either way.
    boards_[board].Request(name, kind_, rangeStart_, rangeEnd_);
  }
}

bool CLeadeboardsDownloadData::IsBusy() {
  for (int board = 0; board < boardCount_; ++board) {
    if (boards_[board].IsBusy()) {
      // Stopping at the first busy board means an overdue board behind it is given up only by a
      // later poll.
      return true;
    }
  }
  return false;
}

const CLeaderboardDownload* CLeadeboardsDownloadData::Board(int board) const {
  if (boardCount_ == 1) {
    return &boards_[0];
  }
  return board >= 0 && board < boardCount_ ? &boards_[board] : nullptr;
}

int32_t CLeadeboardsDownloadData::GetEntryCount(int board) const {
  const CLeaderboardDownload* download = Board(board);
  return download != nullptr ? download->GetEntryCount() : 0;
}

const CLeadeboardsDownloadData::LeaderboardEntry_t* CLeadeboardsDownloadData::GetEntry(int board, int32_t i) const {
  const CLeaderboardDownload* download = Board(board);
  return download != nullptr ? download->GetEntry(i) : nullptr;
}

const CLeadeboardsDownloadData::LeaderboardEntry_t* CLeadeboardsDownloadData::GetMyEntry(int board) const {
  const CLeaderboardDownload* download = Board(board);
  return download != nullptr ? download->GetMyEntry() : nullptr;
}

int32_t CLeadeboardsDownloadData::GetTotalCount(int board) const {
  const CLeaderboardDownload* download = Board(board);
  return download != nullptr ? download->GetTotalCount() : 0;
}

void CLeadeboardsDownloadData::GetBoardName(int board, char (&name)[kNameSize]) const {
  name[0] = '\0';
  // Unlike the row getters, this checks the index for single-board objects too: with one board,
  // index 3 gives "" here while GetEntry(3, 0) still reads its rows.
  if (board >= 0 && board < boardCount_) {
    FormatBoardName(board, name);
  }
}

CLeadeboardsDownloadSingle::CLeadeboardsDownloadSingle(int32_t stage, bool hard)
    : CLeadeboardsDownloadSingle(stage, 0, kShortRangeEnd, k_ELeaderboardDataRequestFriends, hard) {}

CLeadeboardsDownloadSingle::CLeadeboardsDownloadSingle(int32_t stage, int32_t start, int32_t end,
                                                       ELeaderboardDataRequest kind, bool hard)
    : CLeadeboardsDownloadData(stage, boards_, kBoards, kind, start, end), hard_(hard) {
  // Not done in the base constructor, because FormatBoardName is still pure virtual there and
  // hard_ and the boards are not yet constructed; the base gets no more than the array's address.
  RequestAll();
}

void CLeadeboardsDownloadSingle::FormatBoardName(int board, char (&name)[kNameSize]) const {
  // Two digits are a minimum, not a limit: stage 7 gives LowestLevel_07, course 100 gives
  // LowestLevel_100. The index goes unchecked into kBaseNames.
  std::snprintf(name, sizeof name, hard_ ? "%s_%02d_HARD" : "%s_%02d", kBaseNames[board], BoardId());
}

CLeadeboardsDownloadMulti::CLeadeboardsDownloadMulti(int32_t map)
    : CLeadeboardsDownloadMulti(map, 0, kShortRangeEnd, k_ELeaderboardDataRequestFriends) {}

CLeadeboardsDownloadMulti::CLeadeboardsDownloadMulti(int32_t map, int32_t start, int32_t end,
                                                     ELeaderboardDataRequest kind)
    : CLeadeboardsDownloadData(map, boards_, kBoards, kind, start, end) {
  RequestAll();
}

void CLeadeboardsDownloadMulti::FormatBoardName(int board, char (&name)[kNameSize]) const {
  std::snprintf(name, sizeof name, "%s_%02d", kBaseNames[board], BoardId());
}

CLeadeboardsDownloadNamedBoard::CLeadeboardsDownloadNamedBoard(int32_t boardId, const char* boardName, int32_t start,
                                                               int32_t end, ELeaderboardDataRequest kind)
    : CLeadeboardsDownloadData(boardId, &board_, 1, kind, start, end), boardName_(boardName) {
  // boardName_ is set by now, and neither the victory nor the weekly class overrides
  // FormatBoardName, so the virtual call finds the right name.
  RequestAll();
}

void CLeadeboardsDownloadNamedBoard::FormatBoardName(int, char (&name)[kNameSize]) const {
  // The pointer is kept, not the text, so the name must outlive the object; both derived classes
  // pass string constants.
  std::snprintf(name, sizeof name, "%s", boardName_);
}
