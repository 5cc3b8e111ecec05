// ReadyStageOther: the stage-ready panel the mode select opens before a fixed course starts: start, the ghost race and back.
#pragma once

#include <cstdint>

#include "modes/dori/menu/ReadyStage.h"

// The world map's panel without the status row and 48 pixels lower; the
// ghost race row is always there, switched off in hard mode.
class ReadyStageOther : public ReadyStage {
 public:
  static constexpr int32_t kHeightCut = 48;

  // Opens the panel for a course; the ghost race is on unless the save is in hard mode.
  void Open(int32_t course);
  // Decide, Update and Draw are the world map panel's over these rows.
  void SetTexts() override;
  int32_t Rows() const override { return 3; }
  Row RowAt(int32_t index) const override;

 protected:
  int SlotOf(Row row) const override;
};
