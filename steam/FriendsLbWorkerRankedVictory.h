// FriendsLbWorkerRankedVictory: the ranked versus victories board in the friends view (its global top rows).
#pragma once

#include <cstdint>

#include "steam/FriendsLbRankedList.h"

class FriendsLbWorkerRankedVictory : public FriendsLbRankedList {
 public:
  FriendsLbWorkerRankedVictory(CLeaderboards* screen, OperateExpl* guide);

  // Selector 0 keeps the board; below 0 goes to versus map 159, above to stage 0.
  void SetBoard(int32_t selector, int32_t hard) override;
  int32_t RingSelector() const override { return selector_ + kSelectorRanked; }
};
