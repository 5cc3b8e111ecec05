// FriendsLbWorkerRankedVictory: the ranked victories' place on the ring of boards.
#include "steam/FriendsLbWorkerRankedVictory.h"

#include "steam/FriendsLbWorkerMultiMode.h"
#include "steam/FriendsLbWorkerSingleMode.h"

// Sets the ranked victories between the last versus map and stage 0: SetBoard loads its own list
// for selector 0, and otherwise creates the neighbouring worker, gives it a board and hands over
// to it.
FriendsLbWorkerRankedVictory::FriendsLbWorkerRankedVictory(CLeaderboards* screen, OperateExpl* guide)
    : FriendsLbRankedList(screen, guide, kRankedVictory, false) {}

void FriendsLbWorkerRankedVictory::SetBoard(int32_t selector, int32_t hard) {
  empty_ = 1;
  aborted_ = 0;
  if (selector < 0) {
    auto next = std::make_unique<FriendsLbWorkerMultiMode>(screen_, guide_);
    next->SetBoardNormal(FriendsLbWorkerMultiMode::kMaps - 1);
    HandOver(std::move(next));
  } else if (selector > 0) {
    auto next = std::make_unique<FriendsLbWorkerSingleMode>(screen_, guide_);
    // Only the stages receive hard; the versus map is asked for as normal.
    next->SetBoard(0, hard);
    HandOver(std::move(next));
  } else {
    LoadBoard();
  }
}
