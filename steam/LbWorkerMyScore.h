// LbWorkerMyScore: the around-my-score view, which opens on the global page holding the player's own row.
#pragma once

#include <cstdint>

#include "steam/LbWorker.h"

class LbWorkerMyScore : public LbWorker {
 public:
  LbWorkerMyScore(CLeaderboards* screen, OperateExpl* guide);

  // As the global view's, but the kept download gives the board total to the
  // next request, and a new board centres on the player again.
  void SetBoard(int32_t selector, int32_t hard) override;

  bool CentresOnMe() const { return centreOnMe_ != 0; }

 protected:
  void SwitchView() override;
  void DrawViewTabs() override;
  void OnPageLoaded() override;
  bool StartDownload() override;
  int32_t NoDataText() const override;

  uint8_t centreOnMe_ = 1;
};
