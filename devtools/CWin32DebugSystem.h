// CWin32DebugSystem: the debug system: the console and the per-frame debug keys that the fade layer runs.
#pragma once

#include <cstdint>
#include <memory>

#include "devtools/CWin32CheatSystem.h"
#include "runtime/scene/DebugStep.h"

class CWin32DebugSystem final : public DebugStep {
 public:
  // Takes the console and becomes the fade layer's debug step.
  explicit CWin32DebugSystem(std::unique_ptr<CWin32CheatSystem> cheat);
  ~CWin32DebugSystem() override;
  CWin32DebugSystem(const CWin32DebugSystem&) = delete;
  CWin32DebugSystem& operator=(const CWin32DebugSystem&) = delete;

  // The debug keys' per-frame step.
  void Update() override;

  CWin32CheatSystem* Cheat() const { return cheat_.get(); }

  // Not 0 while the typed console is open; every key query then answers "up".
  int32_t consoleOpen = 0;

 private:
  std::unique_ptr<CWin32CheatSystem> cheat_;
};
