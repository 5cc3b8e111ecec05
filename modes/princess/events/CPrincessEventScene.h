// CPrincessEventScene: the base of the princess scenes that play a story script - the opening, the events around a stage and the ending: the script stage they run, their fade in, their draw and their way out once the script is over.
#pragma once

#include <cstdint>

#include "modes/princess/battle/PrincessScriptStage.h"
#include "modes/princess/ui/CPrincessUICtr.h"

class CPrincessZemra;

// Fades in from black when made. Each frame it steps the scripts and their
// effects until the control set is idle; then it counts one request and
// calls Finished, after which it steps nothing more (the scene it asked for
// replaces it at the start of the next frame).
class CPrincessEventScene : public CPrincessUICtr {
 public:
  CPrincessEventScene();
  ~CPrincessEventScene() override;

  // The quick fade-out.
  int Exit() override;
  int Update() override;
  // The script's name keyboard when one is open, then the effects.
  int Draw() override;

  PrincessScriptStage& Scripts() { return scripts_; }
  // How many times the scene has asked to leave: 0 while its script runs, then 1.
  int32_t Requests() const { return requests_; }

 protected:
  // The current stage's lists and scripts attached (the common script always),
  // with nothing left running in them by the scenes before.
  void AttachScripts();
  // The label started in the stage script when it has it, else in the common one.
  void StartLabel(const char* label);
  // Called once, on the first frame the control set is idle.
  virtual void Finished() = 0;

 private:
  PrincessScriptStage scripts_;
  int32_t requests_ = 0;
};
