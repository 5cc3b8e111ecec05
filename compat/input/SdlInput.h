// Input from SDL: the keyboard as seen through the event queue, the window focus, and SDL game controllers as the first attached pad.
#pragma once

#include <array>
#include <mutex>

#include "compat/input/InputSystem.h"

namespace compat::input {

// Watches events as they enter SDL's queue (without taking them, so the
// window's message loop still receives every one).
class SdlInput final : public InputSystem {
 public:
  SdlInput();
  ~SdlInput() override;
  bool Ready() const { return ready_; }

  int16_t GetAsyncKeyState(int virtualKey) override;
  void GetKeyboardState(uint8_t keys[256]) override;
  bool IsGameWindowActive() override;
  bool GameWindowHasFocus() override;
  Result OpenControllerService() override;
  Result CreateFirstController(std::unique_ptr<PadDevice>* device) override;

  // Pushes a key event for a virtual key into SDL's queue, as a keyboard
  // would (tests of the event path).
  static bool PushKeyForTests(int virtualKey, bool down);
  // Hands the test a virtual game controller; the values are the common
  // gamepad form. Returns false when SDL cannot make one.
  static bool AttachVirtualPadForTests();
  static void SetVirtualPadForTests(const GamepadSnapshot& pad);
  static void DetachVirtualPadForTests();

  // The key code SDL gives a virtual key (0 when none); exposed for tests.
  static int SdlKeyFromVirtualKey(int virtualKey);
  static int VirtualKeyFromSdlKey(int sdlKey);

  // Takes one SDL event as it enters the queue.
  void OnEvent(const void* sdlEvent);

 private:

  bool ready_ = false;
  std::mutex lock_;
  std::array<uint8_t, 256> keys_{};
  bool focus_ = false;
};

}  // namespace compat::input
