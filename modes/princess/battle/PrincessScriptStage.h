// PrincessScriptStage: what a princess scene needs to play the mode's scripts - the control set with its windows and the effect pool that holds the scripts' pictures - stepped and drawn together.
#pragma once

#include <memory>

#include "modes/princess/ui/PrincessScriptWindows.h"
#include "runtime/draw/DrawPacket.h"

class CDrawMgr;
class CPrincessCtrlSet;
class CPrincessEffectSet;

// Made while the princess root runs, both objects register with it; the
// windows still open are closed when it goes.
class PrincessScriptStage {
 public:
  PrincessScriptStage();
  ~PrincessScriptStage();
  PrincessScriptStage(const PrincessScriptStage&) = delete;
  PrincessScriptStage& operator=(const PrincessScriptStage&) = delete;

  // The current stage's lists and scripts attached (the common script always),
  // then that label started; false when neither script has it.
  bool Begin(const char* label);
  // One frame: input and scripts, then the effects.
  void Step();
  // The effects with the world and shadow templates.
  void Draw(CDrawMgr* manager);

  CPrincessCtrlSet& Control() { return *control_; }
  CPrincessEffectSet& Effects() { return *effects_; }
  PrincessScriptWindows& Windows() { return windows_; }

 private:
  PrincessScriptWindows windows_;
  std::unique_ptr<CPrincessEffectSet> effects_;
  std::unique_ptr<CPrincessCtrlSet> control_;
  DrawPacket packet_{};
  DrawPacket shadow_{};
};
