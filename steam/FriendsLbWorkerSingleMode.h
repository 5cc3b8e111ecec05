// FriendsLbWorkerSingleMode: the friends page of a stage or course, its eight boards as panels.
#pragma once

#include <cstdint>

#include "steam/FriendsLbPanels.h"

class FriendsLbWorkerSingleMode : public FriendsLbPanels {
 public:
  FriendsLbWorkerSingleMode(CLeaderboards* screen, OperateExpl* guide);

  // Selectors 0-62 are kept (stages, then courses 100 and 101); below 0
  // hands over to the ranked victories, above to the first versus map.
  void SetBoard(int32_t selector, int32_t hard) override;
  void SetBoardNormal(int32_t selector) override { SetBoard(selector, 0); }
  // Once the short extra hero mode is open, for every board but course 101.
  bool IsHardAvailable() const override;
};
