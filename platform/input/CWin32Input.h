// CWin32Input: the 16 logical keys fed by the keyboard and the first game controller, their per-frame states, key repeat and stick directions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "compat/input/InputSystem.h"
#include "compat/input/JoyState.h"
#include "platform/input/KeyTable.h"

// Per-frame key states.
enum KeyState : int {
  kKeyPressed = 0,   // down this frame, up the frame before
  kKeyHeld = 1,
  kKeyReleased = 2,  // up this frame, down the frame before
  kKeyUp = 3,
};

class CWin32Input {
 public:
  static constexpr int kPadSlots = 12;
  static constexpr int32_t kPadZAbove = 64;  // pad slot value: z axis above 500
  static constexpr int32_t kPadZBelow = 65;  // pad slot value: z axis below -500
  static constexpr int32_t kAxisRange = 1000;
  static constexpr int kDirectionIdle = 20;  // a stick direction counter that is not pushed

  // The game's one instance, on the process's input source and key table.
  static CWin32Input& Instance();

  // An input on the given source and key table (tests make their own).
  CWin32Input(compat::input::InputSystem& system, KeyTableArray& keyTable);
  ~CWin32Input();
  CWin32Input(const CWin32Input&) = delete;
  CWin32Input& operator=(const CWin32Input&) = delete;

  // Opens the first attached controller; 0 on success, else the failing step's
  // error (no controller: a failure and no device). Success sets the
  // controller-present flag.
  int32_t InitPad(void* window = nullptr);
  // One read of the controller; false without a device or when the read fails
  // (the last state then stays).
  bool ReadPad();
  // The per-frame step: reads the pad and the keyboard into the key states.
  void Update();

  // 0-3; 3 while the console is open, for keys outside 0-15 and while the
  // owner mask blocks input.
  int GetKeyState(int logicalKey) const;
  // 0-3 with menu repeat (arm) and the left stick as direction keys (rows 0-3).
  int GetButton(int logicalKey, bool arm, bool repeat);

  float GetLeftX() const { return Blocked() ? 0.0f : leftX_; }
  float GetLeftY() const { return Blocked() ? 0.0f : leftY_; }
  float GetRightX() const { return Blocked() ? 0.0f : rightX_; }
  float GetRightY() const { return Blocked() ? 0.0f : rightY_; }
  float GetPrevLeftX() const { return Blocked() ? 0.0f : prevLeftX_; }
  float GetPrevLeftY() const { return Blocked() ? 0.0f : prevLeftY_; }
  uint32_t GetDownMask() const { return Blocked() ? 0 : downMask_; }
  // Whether keys reach the game: the debug console is closed and the input mask allows it.
  bool Accepting() const { return !ConsoleOpen() && !Blocked(); }

  // A fresh key press (codes 7-223, lock keys that are on excluded) while the
  // game window has the focus.
  bool AnyKey();
  // A fresh button press or an axis newly pushed past 500.
  bool AnyPad() const;

  // The key of the logical key with this assignment id, and the pad slot's value (-1 above 11).
  void GetKeyAssignment(int32_t assignmentId, uint8_t* key, int32_t* pad) const;
  // Gives the key to the logical key with this assignment id; whoever had the key gets that one's old key.
  void AssignKey(uint8_t key, int32_t assignmentId);
  // The same swap over the pad slots. Values come from save data: slots
  // outside 0-11 and values outside 0-127 are refused (logged).
  void AssignPadButton(int slot, int32_t value);
  // Key configuration: assigns the first letter or digit held (and the first
  // pad button or trigger held) to the assignment id.
  void CaptureKey(int32_t assignmentId);
  void ResetKeyLayout();
  void SetDefaultPadLayout();
  void Reset();

  // --- input-wide values set by the game and the shell ---
  void SetDeadZone(float deadZone) { deadZone_ = deadZone; }
  float DeadZone() const { return deadZone_; }
  void SetEnterHoldOff(bool holdOff) { enterHoldOff_ = holdOff; }
  bool EnterHoldOff() const { return enterHoldOff_; }
  void SetOwnerMask(uint32_t mask) { ownerMask_ = mask; }
  void SetGrantMask(uint32_t mask) { grantMask_ = mask; }
  uint32_t OwnerMask() const { return ownerMask_; }
  uint32_t GrantMask() const { return grantMask_; }
  bool ControllerPresent() const { return controllerPresent_; }
  void SetControllerPresent(bool present) { controllerPresent_ = present; }

  // The developer keys read the keyboard itself, whatever the console, the
  // owner mask or the focus say: a virtual key is down / the typed text since
  // the last call (see compat::input::InputSystem::TakeTypedText).
  bool RawKeyDown(int virtualKey) const { return KeyDown(virtualKey); }
  size_t TakeTypedText(char* out, size_t room) { return system_.TakeTypedText(out, room); }

  // The debug console's open flag (CWin32DebugSystem::consoleOpen); null: never open.
  void SetConsoleFlag(const int32_t* consoleOpen) { consoleOpen_ = consoleOpen; }
  // The settings record's pad layout flag; null: there is no settings record.
  void SetPadLayoutFlag(int32_t* flag) { padLayoutFlag_ = flag; }

  // --- what tests and the key configuration read ---
  int32_t PadSlot(int slot) const { return slot >= 0 && slot < kPadSlots ? padSlots_[slot] : -1; }
  int PadLayout() const { return padLayout_; }
  uint32_t PovBits() const { return povBits_; }
  int DirectionCounter(int row) const { return directionCounters_[row & 3]; }
  const compat::input::JoyState& PadState() const { return current_; }

 private:
  // The capture's keyboard half: the first digit, then letter, held down.
  void CaptureKeyboardKey(int32_t assignmentId);
  struct LogicalKey {
    int32_t state = kKeyUp;
    int32_t repeatWait = 0;
    int32_t repeatCounter = 0;
  };

  bool Blocked() const { return ownerMask_ != 0 && (ownerMask_ & grantMask_) == 0; }
  bool ConsoleOpen() const { return consoleOpen_ != nullptr && *consoleOpen_ != 0; }
  bool KeyDown(int virtualKey) const;
  bool AssignmentActive(int32_t assignmentId) const;
  static uint32_t PovToBits(uint32_t hat);

  compat::input::InputSystem& system_;
  KeyTableArray& keyTable_;
  std::unique_ptr<compat::input::PadDevice> device_;

  std::array<LogicalKey, kLogicalKeyCount> keys_{};
  uint32_t downMask_ = 0;
  float leftX_ = 0, leftY_ = 0, rightX_ = 0, rightY_ = 0;
  float prevLeftX_ = 0, prevLeftY_ = 0, prevRightX_ = 0, prevRightY_ = 0;
  // Direction repeat counters of the left stick: left, right, up, down.
  std::array<int32_t, 4> directionCounters_{kDirectionIdle, kDirectionIdle, kDirectionIdle, kDirectionIdle};
  float deadZone_ = 0.0f;
  bool controllerPresent_ = false;
  bool enterHoldOff_ = false;
  uint32_t ownerMask_ = 0;
  uint32_t grantMask_ = 0;

  compat::input::JoyState previous_;
  compat::input::JoyState current_;
  uint32_t prevPovBits_ = 0;
  uint32_t povBits_ = 0;
  std::array<int32_t, kPadSlots> padSlots_{};
  int32_t padLeftX_ = 0, padLeftY_ = 0, padRightX_ = 0, padRightY_ = 0;
  int padLayout_ = 0;

  const int32_t* consoleOpen_ = nullptr;
  int32_t* padLayoutFlag_ = nullptr;
};
