// Input from SDL: the keyboard as seen through the event queue, the window focus, and SDL game controllers as the first attached pad.
#pragma once

#include "compat/input/InputSystem.h"
#include "compat/input/KeyboardState.h"
#include "compat/input/TypedText.h"

namespace compat::input {

// Listens to the shared drain of SDL's queue (compat/win32/EventPump.h), which
// the window's message loop runs; activation and focus are the game window's.
class SdlInput final : public InputSystem {
 public:
  SdlInput();
  ~SdlInput() override;
  bool Ready() const { return ready_; }

  int16_t GetAsyncKeyState(int virtualKey) override;
  void GetKeyboardState(uint8_t keys[256]) override;
  bool IsGameWindowActive() override;
  bool GameWindowHasFocus() override;
  size_t TakeTypedText(char* out, size_t room) override;
  Result OpenControllerService() override;
  Result CreateFirstController(std::unique_ptr<PadDevice>* device) override;

  // Pushes a key event for a virtual key into SDL's queue, as a keyboard
  // would, and drains the queue (tests of the event path).
  static bool PushKeyForTests(int virtualKey, bool down);
  // Pushes a text input event, as a keyboard's typing would, and drains the queue.
  static bool PushTextForTests(const char* text);
  // Hands the test a virtual game controller; the values are the common
  // gamepad form. Returns false when SDL cannot make one.
  static bool AttachVirtualPadForTests();
  static void SetVirtualPadForTests(const GamepadSnapshot& pad);
  static void DetachVirtualPadForTests();

  // The key code SDL gives a virtual key (0 when none); exposed for tests.
  static int SdlKeyFromVirtualKey(int virtualKey);
  static int VirtualKeyFromSdlKey(int sdlKey);

  // Takes one SDL event as the queue is drained.
  void OnEvent(const void* sdlEvent);

 private:
  int listener_ = 0;

  bool ready_ = false;
  KeyboardState keys_;
  TypedText typed_;
};

}  // namespace compat::input
