// DebugStep: the developer tools' per-frame step that the fade layer runs; the debug system registers itself here.
#pragma once

class DebugStep {
 public:
  virtual ~DebugStep() = default;
  virtual void Update() = 0;
  // Drawn over every layer at the end of the frame (the console's line).
  virtual void Draw() {}
};

// The registered step, or null.
DebugStep* CurrentDebugStep();
void SetDebugStep(DebugStep* step);
