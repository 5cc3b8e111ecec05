// The princess menu's relay: the first start's save set-up and the choice between the name entry and the stage select.
#include "modes/princess/entry/CPrincessMenu.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "modes/evillord/root/ClassicModeRoot.h"
#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/util/WholeNumber.h"

namespace {

// The row's first value as a whole number, or the fallback when the row is not there.
int PrincessFirstValue(const char* row, int fallback) {
  float value = static_cast<float>(fallback);
  princessbalance::Read(row, &value, 1);
  return Whole(value);
}

}  // namespace

CPrincessMenu::CPrincessMenu() { princessflow::FadeIn(); }

void CPrincessMenu::FirstStart(PrincessSaveRecord& save) {
  save.stateBits |= PrincessSaveRecord::kStarted;
  save.progress = 0;
  save.gold = PrincessFirstValue(kGoldRow, kDefaultGold);
  // The supply is a 16-bit count in the save; a row beyond it is held at its ends.
  save.knightSupply = static_cast<int16_t>(std::clamp(PrincessFirstValue(kKnightRow, kDefaultKnights),
                                                      static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
  std::fill(std::begin(save.fewestLost), std::end(save.fewestLost), PrincessSaveRecord::kNoFewestLost);
  std::fill(std::begin(save.bestTime), std::end(save.bestTime), PrincessSaveRecord::kNoBestTime);
  std::fill(std::begin(save.eventFlags), std::end(save.eventFlags), uint8_t{0});
}

int CPrincessMenu::Init(int, const char*) {
  classicroot::ResetCamera();
  PrincessSaveRecord* save = GetPrincessSave();
  if (save != nullptr && (save->stateBits & PrincessSaveRecord::kStarted) == 0) {
    FirstStart(*save);
    princessflow::LeaveFor(kEntrySceneId);
    return 0;
  }
  princessflow::LeaveFor(kStageSelectSceneId);
  return 0;
}

int CPrincessMenu::Exit() {
  princessflow::QuickFadeOut();
  return 0;
}
