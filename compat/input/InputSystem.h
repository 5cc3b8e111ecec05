// The keyboard, window focus and game controller as the game's input reads them, with a scripted source for tests and headless runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compat/input/JoyState.h"
#include "compat/input/PadMapping.h"

namespace compat::input {

// Results of the controller calls: 0 is success, failures are negative.
using Result = int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kErrFail = static_cast<Result>(0x80004005u);
inline constexpr Result kErrNoController = static_cast<Result>(0x80040154u);
inline constexpr Result kErrNotAcquired = static_cast<Result>(0x8007000Cu);
inline constexpr Result kErrInputLost = static_cast<Result>(0x8007001Eu);
inline constexpr Result kErrUnplugged = static_cast<Result>(0x80040209u);

// The first attached game controller. A new device is not acquired: Poll
// answers kErrNotAcquired until Acquire succeeds. A device whose pad is
// unplugged answers kErrUnplugged until a pad is attached again, which it then
// takes over.
class PadDevice {
 public:
  virtual ~PadDevice() = default;
  virtual Result SetDataFormat() = 0;        // the record with 128 buttons
  virtual Result SetCooperativeLevel() = 0;  // shared, read also in the background
  virtual Result SetAxisRange(int32_t min, int32_t max) = 0;
  virtual void SetLayout(int layout) = 0;    // which pad layout the record follows (0 or 1)
  virtual Result Poll() = 0;
  virtual Result Acquire() = 0;
  virtual Result GetState(JoyState* state) = 0;
};

class InputSystem {
 public:
  virtual ~InputSystem() = default;

  // High bit (0x8000) while the key is down.
  virtual int16_t GetAsyncKeyState(int virtualKey) = 0;
  // 256 bytes: 0x80 while down, 0x01 while a lock key (Caps, Num, Scroll) is on.
  virtual void GetKeyboardState(uint8_t keys[256]) = 0;
  // The game window is the active window / holds the keyboard focus.
  virtual bool IsGameWindowActive() = 0;
  virtual bool GameWindowHasFocus() = 0;
  // Moves up to room bytes of the text typed since the last call (UTF-8, no
  // terminating zero) into out; the count moved.
  virtual size_t TakeTypedText(char* out, size_t room) = 0;

  // Starts the controller service (the first step of opening a pad).
  virtual Result OpenControllerService() = 0;
  // The first attached controller; kErrNoController when none is attached.
  virtual Result CreateFirstController(std::unique_ptr<PadDevice>* device) = 0;
};

// The process's input: the scripted source when headless, SDL otherwise,
// unless a test installed another (nullptr returns to the backend's choice).
InputSystem& Input();
void UseInput(InputSystem* input);

}  // namespace compat::input
