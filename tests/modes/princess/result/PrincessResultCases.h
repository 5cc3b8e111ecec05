// The princess result's test material shared by its tests, the game test and the fuzz seeds: a graded stage row and a save record as the mode's first start leaves it.
#pragma once

#include <cstdint>
#include <cstring>

#include "modes/princess/root/PrincessRecords.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "tools/writers/PrincessMapSettingWriter.h"

namespace princessresulttest {

// From the loosest threshold to the tightest: times 180, 120, 90, 60 s;
// knights lost 20, 10, 5, 2; scores 1000, 2000, 3000, 5000; class limits: 0
// knights lost, 9000 points, 500 gold.
inline PRINCESS_MAPSETTING GradedStage() {
  PRINCESS_MAPSETTING stage{};
  hgtools::PrincessMapSettingWriter::SetThresholds(stage, {180, 120, 90, 60}, {20, 10, 5, 2}, {1000, 2000, 3000, 5000});
  stage.knightsLostLimit = 0;
  stage.scoreLimit = 9000;
  stage.goldLimit = 500;
  return stage;
}

// No best time and no fewest knights lost on any stage yet.
inline void ClearStageRecords(PrincessSaveRecord& save) {
  std::memset(save.fewestLost, PrincessSaveRecord::kNoFewestLost, sizeof save.fewestLost);
  for (uint32_t& time : save.bestTime) time = PrincessSaveRecord::kNoBestTime;
}

inline PrincessSaveRecord StartedSave(int16_t knightSupply, int32_t gold) {
  PrincessSaveRecord save;
  save.stateBits = PrincessSaveRecord::kStarted;
  save.knightSupply = knightSupply;
  save.gold = gold;
  ClearStageRecords(save);
  return save;
}

}  // namespace princessresulttest
