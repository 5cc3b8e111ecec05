// FriendsLbWorkerWeekly: the weekly evil-lord board in the friends view (its global top rows).
#pragma once

#include <cstdint>

#include "steam/FriendsLbRankedList.h"

class FriendsLbWorkerWeekly : public FriendsLbRankedList {
 public:
  FriendsLbWorkerWeekly(CLeaderboards* screen, OperateExpl* guide);

  // Selector 0 keeps the board; below 0 goes to the ranked victories, above to stage 0.
  void SetBoard(int32_t selector, int32_t hard) override;
  // One past the ranked victories, which the global views' table wraps to stage 0.
  int32_t RingSelector() const override { return selector_ + kSelectorRanked + 1; }
};
