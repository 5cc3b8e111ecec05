// CWin32DebugSystem: the debug system: the console and the per-frame debug keys that the fade layer runs.
#pragma once

#include <cstdint>
#include <memory>

#include "devtools/CWin32CheatSystem.h"
#include "runtime/scene/DebugStep.h"

class CWin32DebugSystem final : public DebugStep {
 public:
  // The states of one function key's edge detector.
  enum DebugKeyState : int32_t {
    kDebugKeyUp = 0,
    kDebugKeyPressed = 1,   // down this frame, up the frame before
    kDebugKeyReleased = 2,  // up this frame, down the frame before
    kDebugKeyHeld = 3,
  };
  static constexpr int kDebugMenuSceneId = 4;

  // Takes the console, gives it the console-open flag and becomes the fade
  // layer's debug step.
  explicit CWin32DebugSystem(std::unique_ptr<CWin32CheatSystem> cheat);
  ~CWin32DebugSystem() override;
  CWin32DebugSystem(const CWin32DebugSystem&) = delete;
  CWin32DebugSystem& operator=(const CWin32DebugSystem&) = delete;

  // One frame of the debug keys. With the developer tools on: F1 toggles the
  // debug print overlay, F2 on the title opens the debug menu, the backquote
  // opens the console; while the console is open it alone reads the keyboard
  // (typed text, Backspace, Enter runs the line, Escape closes it).
  void Update() override;
  // While the console is open: its prompt and the line typed so far.
  void Draw() override;
  // Run while the main layer holds the hero mode's root; nothing to do yet.
  void OnDoriFrame() {}

  // Steps one key's state with whether it is down now; true only on the step
  // from up to pressed. A press on the frame right after a release reads as
  // held, so it reports nothing.
  static bool UpdateDebugKey(int32_t& state, bool down);

  CWin32CheatSystem* Cheat() const { return cheat_.get(); }

  // Not 0 while the typed console is open; every key query then answers "up".
  int32_t consoleOpen = 0;

 private:
  void StepConsole(bool enter, bool escape, bool backspace);
  static void OpenDebugMenu();

  std::unique_ptr<CWin32CheatSystem> cheat_;
  int32_t f1State_ = kDebugKeyUp;
  int32_t f2State_ = kDebugKeyUp;
  int32_t backquoteState_ = kDebugKeyUp;
  int32_t enterState_ = kDebugKeyUp;
  int32_t escapeState_ = kDebugKeyUp;
  int32_t backspaceState_ = kDebugKeyUp;
};
