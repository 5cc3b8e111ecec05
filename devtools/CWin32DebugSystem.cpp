// The debug system.
#include "devtools/CWin32DebugSystem.h"

CWin32DebugSystem::CWin32DebugSystem(std::unique_ptr<CWin32CheatSystem> cheat) : cheat_(std::move(cheat)) {
  SetDebugStep(this);
}

CWin32DebugSystem::~CWin32DebugSystem() {
  if (CurrentDebugStep() == this) SetDebugStep(nullptr);
}

// The F1 overlay toggle and its companions arrive with the text renderer's
// debug print; until then a frame has no debug keys to run.
void CWin32DebugSystem::Update() {}
