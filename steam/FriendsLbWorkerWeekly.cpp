// FriendsLbWorkerWeekly: the weekly board's place on the ring: its neighbours are the ranked victories and stage 0.
#include "steam/FriendsLbWorkerWeekly.h"

#include "steam/FriendsLbWorkerRankedVictory.h"
#include "steam/FriendsLbWorkerSingleMode.h"

FriendsLbWorkerWeekly::FriendsLbWorkerWeekly(CLeaderboards* screen, OperateExpl* guide)
    : FriendsLbRankedList(screen, guide, kWeekly, true) {}

void FriendsLbWorkerWeekly::SetBoard(int32_t selector, int32_t hard) {
  empty_ = 1;
  aborted_ = 0;
  if (selector < 0) {
    auto next = std::make_unique<FriendsLbWorkerRankedVictory>(screen_, guide_);
    next->SetBoard(0, hard);
    HandOver(std::move(next));
  } else if (selector > 0) {
    auto next = std::make_unique<FriendsLbWorkerSingleMode>(screen_, guide_);
    next->SetBoard(0, hard);
    HandOver(std::move(next));
  } else {
    LoadBoard();
  }
}
