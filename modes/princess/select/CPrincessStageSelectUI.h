// CPrincessStageSelectUI: the stage select's window while the map is in use - an empty design whose every frame reads the map's keys.
#pragma once

#include <cstdint>

#include "modes/princess/ui/CPrincessUIWindow.h"

class CPrincessStageSelect;

class CPrincessStageSelectUI : public CPrincessUIWindow {
 public:
  static constexpr int kMenuKey = 7;
  static constexpr int kDecideKey = 5;
  static constexpr int kVariantKey = 4;

  explicit CPrincessStageSelectUI(CPrincessStageSelect* scene);

  // One frame of the map's keys (none while the console is open or the input
  // is held elsewhere): the menu or the detail window, either ending the
  // frame; else the picture variant, then the moves.
  void Update() override;

  int32_t RepeatTimer() const { return repeat_; }

 private:
  CPrincessStageSelect* scene_;
  int32_t repeat_ = 0;
};
