// ReadyStageOther: the stage-ready panel the mode select opens before an extra quest starts: start, the ghost race and back.
#pragma once

#include <cstdint>

#include "runtime/ui/system/CGeneralWindow.h"

class ReadyStageOther : public CGeneralWindow {
 public:
  enum Result : int { kRunning = 0, kBackedOut = 1, kStartWithGhost = 3, kStartWithoutGhost = 4 };
  enum Row : int { kStartRow = 0, kGhostRow = 1, kBackRow = 2 };
  static constexpr float kDepth = 4000.0f;
  static constexpr float kRowStep = 48.0f;
  // Text slots: the rows, the ghost race's on/off and the cursor mark.
  static constexpr int kStartSlot = 8;
  static constexpr int kGhostSlot = 9;
  static constexpr int kBackSlot = 10;
  static constexpr int kGhostStateSlot = 17;
  static constexpr int kMarkSlot = 18;
  static constexpr int kFadeFrames = 15;

  ReadyStageOther() = default;
  virtual ~ReadyStageOther();
  ReadyStageOther(const ReadyStageOther&) = delete;
  ReadyStageOther& operator=(const ReadyStageOther&) = delete;

  // Opens the panel for a stage; the ghost race is offered and on unless the
  // save block is in hard mode.
  virtual void Open(int stage);
  // One frame; the result (Result).
  virtual int Update();
  virtual void Draw();

  int Stage() const { return stage_; }
  bool GhostShown() const { return ghostShown_; }
  bool GhostOn() const { return ghostOn_; }
  int Rows() const { return ghostShown_ ? 3 : 2; }
  // The row under the cursor (the back row is row 1 without the ghost row).
  int RowAt(int index) const;

 private:
  void SetTexts();
  void Decide();

  int stage_ = 0;
  bool ghostShown_ = false;
  bool ghostOn_ = false;
  bool started_ = false;
};
