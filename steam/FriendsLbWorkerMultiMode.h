// FriendsLbWorkerMultiMode: the friends page of a versus map, its four boards as panels.
#pragma once

#include <cstdint>

#include "steam/FriendsLbPanels.h"

class FriendsLbWorkerMultiMode : public FriendsLbPanels {
 public:
  static constexpr int32_t kMaps = 10;

  FriendsLbWorkerMultiMode(CLeaderboards* screen, OperateExpl* guide);

  // Map indexes 0-9 are kept; below 0 hands over to course 101, above to the
  // ranked victories. Versus boards have no hard form.
  void SetBoard(int32_t mapIndex, int32_t hard) override;
  void SetBoardNormal(int32_t mapIndex) override { SetBoard(mapIndex, 0); }
  int32_t RingSelector() const override { return selector_ + kSelectorFirstMap; }
};
