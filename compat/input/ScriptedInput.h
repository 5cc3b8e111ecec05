// Input from a script: tests and the headless harness set the keys, focus and controller record for each frame.
#pragma once

#include <mutex>
#include <string_view>

#include "compat/input/InputSystem.h"
#include "compat/input/KeyboardState.h"
#include "compat/input/TypedText.h"

namespace compat::input {

class ScriptedInput final : public InputSystem {
 public:
  // Faults of the controller calls, for tests of the opening and reading paths.
  struct PadFaults {
    Result service = kOk;
    Result dataFormat = kOk;
    Result cooperativeLevel = kOk;
    Result axisRange = kOk;
    int pollFailures = 0;       // the next polls that fail
    int acquireLost = 0;        // the next acquisitions that answer kErrInputLost
    bool failState = false;     // reads fail
  };

  ScriptedInput();

  // --- the script ---
  void SetKey(int virtualKey, bool down);
  void SetToggle(int virtualKey, bool on);
  void ReleaseAllKeys();
  // Text typed as a keyboard's text input would give it, taken by the next
  // TakeTypedText; ClearTypedText drops what was not taken.
  void TypeText(std::string_view text);
  void ClearTypedText();
  void SetActive(bool active);  // the game window is active and has the focus
  void SetFocus(bool focus);    // only the keyboard focus
  // A controller is attached (or removed); records are given as the pad
  // reads them, or as a gamepad mapped through the current layout and range.
  void AttachController(bool attached);
  void SetControllerRecord(const JoyState& state);
  void SetGamepad(const GamepadSnapshot& pad);
  void SetPadFaults(const PadFaults& faults);
  // Calls that reached the pad so far.
  int PollCount() const;
  int AcquireCount() const;

  // --- InputSystem ---
  int16_t GetAsyncKeyState(int virtualKey) override;
  void GetKeyboardState(uint8_t keys[256]) override;
  bool IsGameWindowActive() override;
  bool GameWindowHasFocus() override;
  size_t TakeTypedText(char* out, size_t room) override;
  Result OpenControllerService() override;
  Result CreateFirstController(std::unique_ptr<PadDevice>* device) override;

 private:
  class Pad;

  KeyboardState keys_;
  TypedText typed_;
  mutable std::mutex lock_;
  bool active_ = true;
  bool focus_ = true;
  bool attached_ = false;
  JoyState record_;
  bool recordFromGamepad_ = false;
  GamepadSnapshot gamepad_;
  int layout_ = 0;
  AxisRange range_;
  PadFaults faults_;
  int polls_ = 0;
  int acquires_ = 0;
};

// The process-wide scripted source that Input() answers when headless.
ScriptedInput& Scripted();

}  // namespace compat::input
