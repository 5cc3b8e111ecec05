// The logical keys: controller reads, the per-frame state machine, repeat, stick directions, assignment and capture.
#include "platform/input/CWin32Input.h"

#include <cmath>
#include <cstdlib>

#include "compat/Log.h"
#include "compat/input/VirtualKeys.h"

namespace {

namespace input = compat::input;

// Turns the keyboard and one controller into a small set of logical keys, each with a pressed,
// held, released or up state. Update is meant to run once a frame: it reads the controller,
// applies the dead zone, steps the stick's direction counters and then the key states, which
// GetKeyState and GetButton report. Each key table entry pairs a keyboard key with an assignment
// id, and that id leads through the pad slots to a button, an axis side or a hat direction. The
// assign and capture methods edit those two tables by swapping, and the controller takes part only
// after InitPad has succeeded.
constexpr int32_t kPadLayouts[2][CWin32Input::kPadSlots] = {
    {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, CWin32Input::kPadZAbove, CWin32Input::kPadZBelow},
    {1, 2, 3, 0, 6, 7, 9, 8, 10, 11, 4, 5},
};

// Hat eighths (clockwise from up) as direction bits: 1 up, 2 right, 4 down, 8 left.
constexpr uint32_t kPovBits[8] = {1, 3, 2, 6, 4, 12, 8, 9};

constexpr int kRepeatFirst = 20;  // frames before a held key repeats
constexpr int kRepeatNext = 5;    // frames between repeats
constexpr int kDirectionRestart = 4;
constexpr int kAxisPushed = 500;
// A controller that keeps answering "input lost" would hold the frame for ever.
constexpr int kMaxAcquireTries = 8;

// Direction counters in their stored order, and the GetButton row each serves.
enum Direction { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
constexpr Direction kRowDirection[4] = {kUp, kDown, kLeft, kRight};

// The first pushed frame moves a counter from idle to one below it, which GetButton reports as
// pressed. It then counts down to 0, reported as held, and restarts at 4, so 4, 3, 2, 1, 0 gives
// one held report every five frames. The opposite direction goes idle at once.
void StepDirection(float value, int32_t& negative, int32_t& positive) {
  if (value < 0) {
    negative = negative == 0 ? kDirectionRestart : negative - 1;
    positive = CWin32Input::kDirectionIdle;
  } else if (value > 0) {
    positive = positive == 0 ? kDirectionRestart : positive - 1;
    negative = CWin32Input::kDirectionIdle;
  } else {
    negative = positive = CWin32Input::kDirectionIdle;
  }
}

}  // namespace

CWin32Input& CWin32Input::Instance() {
  static CWin32Input instance(input::Input(), KeyTable());
  return instance;
}

CWin32Input::CWin32Input(compat::input::InputSystem& system, KeyTableArray& keyTable)
    : system_(system), keyTable_(keyTable) {
  SetDefaultPadLayout();
}

CWin32Input::~CWin32Input() = default;

int32_t CWin32Input::InitPad(void*) {
  // The old device is dropped first, so any failure below leaves the input without a controller
  // instead of with a half-prepared one.
  device_.reset();
  controllerPresent_ = false;
  input::Result result = system_.OpenControllerService();
  if (result != input::kOk) {
    return result;
  }
  std::unique_ptr<input::PadDevice> device;
  result = system_.CreateFirstController(&device);
  if (result != input::kOk) {
    return result;
  }
  // The steps stop at the first failure and its code is returned. The device is still local at
  // that point, so it is destroyed on return.
  if ((result = device->SetDataFormat()) != input::kOk || (result = device->SetCooperativeLevel()) != input::kOk ||
      (result = device->SetAxisRange(-kAxisRange, kAxisRange)) != input::kOk) {
    return result;
  }
  device_ = std::move(device);
  if (padLayoutFlag_ != nullptr) {
    *padLayoutFlag_ = 0;
  }
  // This must follow both the move into device_ and the clearing of the flag: it passes the layout
  // on to the device, and it picks layout 0 when a cleared flag exists, otherwise layout 1.
  SetDefaultPadLayout();
  controllerPresent_ = true;
  return input::kOk;
}

bool CWin32Input::ReadPad() {
  if (!device_) {
    return false;
  }
  if (device_->Poll() != input::kOk) {
    // Only the "input lost" answer is tried again; success or any other error ends the loop, and
    // the state read below decides whether the frame has data.
    for (int tries = 0; tries < kMaxAcquireTries && device_->Acquire() == input::kErrInputLost; ++tries) {
    }
  }
  // The last snapshot is saved before GetState overwrites it, because AnyPad finds new presses by
  // comparing the two.
  previous_ = current_;
  prevPovBits_ = povBits_;
  if (device_->GetState(&current_) != input::kOk) {
    return false;
  }
  padLeftX_ = current_.x;
  padLeftY_ = current_.y;
  // Layout 0 uses the z axis for pad slots 10 and 11, so its right stick comes from rx and ry.
  // Layout 1 gives those slots buttons 4 and 5, which leaves z and rz for the stick.
  if (padLayout_ == 0) {
    padRightX_ = current_.rx;
    padRightY_ = current_.ry;
  } else {
    padRightX_ = current_.z;
    padRightY_ = current_.rz;
  }
  povBits_ = PovToBits(current_.pov[0]);
  return true;
}

uint32_t CWin32Input::PovToBits(uint32_t hat) {
  if (hat == input::kPovCentred) {
    return 0;
  }
  // The hat angle is in hundredths of a degree, so 4500 is one eighth of a turn: 9000 gives index
  // 2, right, and 31500 gives index 7, up and left together. Angles of 36000 or more count as no
  // direction.
  const uint32_t eighth = hat / 4500;
  return eighth < 8 ? kPovBits[eighth] : 0;
}

bool CWin32Input::KeyDown(int virtualKey) const { return (system_.GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool CWin32Input::AssignmentActive(int32_t assignmentId) const {
  if (assignmentId >= 0 && assignmentId < kPadSlots) {
    const int32_t value = padSlots_[static_cast<size_t>(assignmentId)];
    // The axis must pass the threshold: 501 counts as down and 500 does not.
    if (value == kPadZAbove) return current_.z > kAxisPushed;
    if (value == kPadZBelow) return current_.z < -kAxisPushed;
    return value >= 0 && value < input::kPadButtons && (current_.buttons[value] & 0x80) != 0;
  }
  switch (assignmentId) {
    case kAssignHatUp: return (povBits_ & 1) != 0;
    case kAssignHatRight: return (povBits_ & 2) != 0;
    case kAssignHatDown: return (povBits_ & 4) != 0;
    case kAssignHatLeft: return (povBits_ & 8) != 0;
    default: return false;
  }
}

void CWin32Input::Update() {
  if (controllerPresent_) {
    ReadPad();
  }

  // Last frame's values are kept because GetButton needs them to report the release of a direction
  // once the stick is back in the centre.
  prevLeftX_ = leftX_;
  prevLeftY_ = leftY_;
  prevRightX_ = rightX_;
  prevRightY_ = rightY_;
  const auto deadened = [this](int32_t raw) {
    const float value = static_cast<float>(raw);
    // Values inside the dead zone become exactly 0, which StepDirection relies on to see a centred
    // stick. Values at or beyond it pass through unscaled.
    return std::fabs(value) < deadZone_ ? 0.0f : value;
  };
  leftX_ = deadened(padLeftX_);
  leftY_ = deadened(padLeftY_);
  rightX_ = deadened(padRightX_);
  rightY_ = deadened(padRightY_);

  StepDirection(leftX_, directionCounters_[kLeft], directionCounters_[kRight]);
  StepDirection(leftY_, directionCounters_[kUp], directionCounters_[kDown]);

  const bool active = system_.IsGameWindowActive();
  const bool escapeDown = KeyDown(input::kVkEscape);
  downMask_ = 0;
  for (int n = 0; n < kLogicalKeyCount; ++n) {
    const KeyTableEntry& entry = keyTable_[static_cast<size_t>(n)];
    const bool isEnter = entry.key == input::kVkReturn;
    bool down = false;
    // In an inactive window every key counts as up, so a key held while switching away passes
    // through released instead of staying held. The hold-off silences Enter's entry entirely,
    // including Escape and its controller button.
    if (active && !(enterHoldOff_ && isEnter)) {
      down = KeyDown(entry.key) || (isEnter && escapeDown) ||
             (controllerPresent_ && AssignmentActive(entry.assignmentId));
    }
    LogicalKey& key = keys_[static_cast<size_t>(n)];
    if (down) {
      downMask_ |= 1u << n;
      // This relies on the down states being numbered no higher than kKeyHeld and the up states
      // above it. A key is thus pressed for one frame and then held, and on letting go released
      // for one frame and then up.
      key.state = key.state <= kKeyHeld ? kKeyHeld : kKeyPressed;
    } else {
      key.state = key.state <= kKeyHeld ? kKeyReleased : kKeyUp;
      key.repeatWait = 0;
    }
    // With no wait the counter returns to 0 every frame, which means ready to report. After
    // GetButton sets a wait of 20 and arms the counter at 1, it wraps to 0 on the twentieth
    // update.
    if (++key.repeatCounter > key.repeatWait) {
      key.repeatCounter = 0;
    }
  }
  // The hold-off after Alt+Enter lasts until Enter itself has been let go.
  if (enterHoldOff_ && !KeyDown(input::kVkReturn)) {
    enterHoldOff_ = false;
  }
}

int CWin32Input::GetKeyState(int logicalKey) const {
  if (ConsoleOpen() || logicalKey < 0 || logicalKey >= kLogicalKeyCount || Blocked()) {
    return kKeyUp;
  }
  return keys_[static_cast<size_t>(logicalKey)].state;
}

int CWin32Input::GetButton(int logicalKey, bool arm, bool repeat) {
  if (ConsoleOpen() || logicalKey < 0 || logicalKey >= kLogicalKeyCount || Blocked()) {
    return kKeyUp;
  }
  LogicalKey& key = keys_[static_cast<size_t>(logicalKey)];
  // A repeating query reports the key only while its counter is 0. Arming moves the counter off 0,
  // so a second query in the same frame no longer sees the key; without arming it gets the same
  // answer again.
  if (repeat) {
    if (key.repeatCounter == 0) {
      const int state = key.state;
      if (state == kKeyPressed || state == kKeyHeld) {
        key.repeatWait = state == kKeyPressed ? kRepeatFirst : kRepeatNext;
        if (arm) {
          key.repeatCounter = 1;
        }
      } else {
        key.repeatWait = 0;
      }
      // A key that is up, or still waiting to repeat, falls through to the stick, so either source
      // can drive a direction.
      if (state != kKeyUp) {
        return state;
      }
    }
  } else {
    if (key.state != kKeyUp) {
      return key.state;
    }
    if (logicalKey >= 4) {
      return kKeyUp;
    }
  }
  // Only logical keys 0 to 3 have a stick direction, and this test also keeps the index into
  // kRowDirection in range.
  if (logicalKey >= 4) {
    return kKeyUp;
  }
  const Direction direction = kRowDirection[logicalKey];
  switch (directionCounters_[direction]) {
    case kDirectionIdle - 1:
      return kKeyPressed;
    case 0:
      return kKeyHeld;
    case kDirectionIdle: {
      const float previous = (direction == kLeft || direction == kRight) ? prevLeftX_ : prevLeftY_;
      return previous != 0.0f ? kKeyReleased : kKeyUp;
    }
    default:
      return kKeyUp;
  }
}

bool CWin32Input::AnyKey() {
  if (enterHoldOff_ || !system_.GameWindowHasFocus()) {
    return false;
  }
  uint8_t keys[input::kKeyCount];
  system_.GetKeyboardState(keys);
  // Starting at 7 leaves out the mouse buttons, whose virtual key codes lie below it.
  for (int code = 7; code <= 223; ++code) {
    if ((keys[code] & 0x80) != 0 && (keys[code] & 0x01) == 0) {
      return true;
    }
  }
  return false;
}

bool CWin32Input::AnyPad() const {
  for (int b = 0; b < input::kPadButtons; ++b) {
    if ((current_.buttons[b] & 0x80) != 0 && (previous_.buttons[b] & 0x80) == 0) {
      return true;
    }
  }
  const int32_t now[] = {current_.x, current_.y, current_.z, current_.rx, current_.ry, current_.rz};
  const int32_t before[] = {previous_.x, previous_.y, previous_.z, previous_.rx, previous_.ry, previous_.rz};
  for (size_t i = 0; i < std::size(now); ++i) {
    // Only a crossing counts: an axis going from 499 to 500 answers true, while one resting at 700
    // does not.
    if (std::abs(now[i]) >= kAxisPushed && std::abs(before[i]) < kAxisPushed) {
      return true;
    }
  }
  return false;
}

// The key is written only if a table entry has this id, so the caller should set it beforehand.
// The pad value is always written, as -1 for ids outside the pad slots.
void CWin32Input::GetKeyAssignment(int32_t assignmentId, uint8_t* key, int32_t* pad) const {
  for (const KeyTableEntry& entry : keyTable_) {
    if (entry.assignmentId == assignmentId) {
      *key = entry.key;
      break;
    }
  }
  *pad = (assignmentId >= 0 && assignmentId < kPadSlots) ? padSlots_[static_cast<size_t>(assignmentId)] : -1;
}

void CWin32Input::AssignKey(uint8_t key, int32_t assignmentId) {
  KeyTableEntry* target = nullptr;
  for (KeyTableEntry& entry : keyTable_) {
    if (entry.assignmentId == assignmentId) {
      target = &entry;
      break;
    }
  }
  if (target == nullptr || target->key == key) {
    return;
  }
  // Whoever held the new key receives the target's old one, so no function loses its key. If the
  // target has Z and another entry has X, assigning X leaves that entry with Z. This must run
  // before the target's key is overwritten.
  for (KeyTableEntry& entry : keyTable_) {
    if (entry.key == key) {
      entry.key = target->key;
    }
  }
  target->key = key;
}

void CWin32Input::AssignPadButton(int slot, int32_t value) {
  if (slot < 0 || slot >= kPadSlots || value < 0 || value >= input::kPadButtons) {
    compat::LogLine("input: pad assignment %d -> %d refused (slot 0-11, value 0-127)", slot, value);
    return;
  }
  const int32_t old = padSlots_[static_cast<size_t>(slot)];
  if (old == value) {
    return;
  }
  // The same swap for buttons: in layout 0, giving button 3 to slot 0 hands its old button 0 to
  // slot 2.
  for (int32_t& other : padSlots_) {
    if (other == value) {
      other = old;
    }
  }
  padSlots_[static_cast<size_t>(slot)] = value;
}

void CWin32Input::CaptureKey(int32_t assignmentId) {
  // Only the keyboard half needs the focus, and functions 6 and 7 keep their
  // keys (Space and Enter); their controller buttons can still be given, and
  // a controller keeps answering while another window has the focus.
  if (system_.GameWindowHasFocus() && assignmentId != 6 && assignmentId != 7) {
    CaptureKeyboardKey(assignmentId);
  }
  if (assignmentId < 0 || assignmentId >= kPadSlots || !controllerPresent_) {
    return;
  }
  // This uses the snapshot of the last controller read. The lowest held button wins, and the z
  // axis is considered only when none of these is down.
  for (int button = 0; button < 20; ++button) {
    if ((current_.buttons[button] & 0x80) != 0) {
      AssignPadButton(assignmentId, button);
      return;
    }
  }
  if (current_.z > kAxisPushed) {
    AssignPadButton(assignmentId, kPadZAbove);
  } else if (current_.z < -kAxisPushed) {
    AssignPadButton(assignmentId, kPadZBelow);
  }
}

void CWin32Input::CaptureKeyboardKey(int32_t assignmentId) {
  uint8_t keys[input::kKeyCount];
  system_.GetKeyboardState(keys);
  // Both the keyboard snapshot and the live state must show the key down, so one that has already
  // been let go is not captured.
  const auto held = [&](int code) { return (keys[code] & 0x80) != 0 && KeyDown(code); };
  // Digit and letter virtual key codes equal their characters. Digits are tried first, one key is
  // taken per call, and other keys cannot be captured.
  for (int code = '0'; code <= '9'; ++code) {
    if (held(code)) {
      AssignKey(static_cast<uint8_t>(code), assignmentId);
      return;
    }
  }
  for (int code = 'A'; code <= 'Z'; ++code) {
    if (held(code)) {
      AssignKey(static_cast<uint8_t>(code), assignmentId);
      return;
    }
  }
}

void CWin32Input::SetDefaultPadLayout() {
  // A missing flag counts as set and selects layout 1; only an existing flag of 0 selects layout
  // 0.
  padLayout_ = (padLayoutFlag_ == nullptr || *padLayoutFlag_ != 0) ? 1 : 0;
  for (int slot = 0; slot < kPadSlots; ++slot) {
    padSlots_[static_cast<size_t>(slot)] = kPadLayouts[padLayout_][slot];
  }
  if (device_) {
    device_->SetLayout(padLayout_);
  }
}

void CWin32Input::ResetKeyLayout() {
  for (int n = 0; n < kLogicalKeyCount; ++n) {
    // Only the key codes are restored; the assignment ids in the table stay as they are.
    keyTable_[static_cast<size_t>(n)].key = DefaultKeyTable()[static_cast<size_t>(n)].key;
  }
  SetDefaultPadLayout();
}

void CWin32Input::Reset() {
  for (LogicalKey& key : keys_) {
    key = LogicalKey{};
  }
  downMask_ = 0;
  leftX_ = leftY_ = rightX_ = rightY_ = 0;
  prevLeftX_ = prevLeftY_ = prevRightX_ = prevRightY_ = 0;
  ownerMask_ = grantMask_ = 0;
  // Idle has to be written explicitly, since a counter of 0 would be reported as a held direction.
  directionCounters_.fill(kDirectionIdle);
  enterHoldOff_ = false;
}
