// The scripted input source.
#include "compat/input/ScriptedInput.h"

namespace compat::input {

// A script sets state on ScriptedInput, and the game reads it back through the InputSystem calls
// and this pad. The pad keeps only its own acquired flag; attachment, faults, layout, range and
// counters live in the owner under its lock, so script changes show at the pad's next call and the
// owner must outlive its pads. The lock is not recursive, so a method holding it must not call
// another that takes it. Keys and typed text stay outside that lock, in their own objects.
class ScriptedInput::Pad final : public PadDevice {
 public:
  explicit Pad(ScriptedInput& owner) : owner_(owner) {}

  Result SetDataFormat() override { return Fault(&PadFaults::dataFormat); }
  Result SetCooperativeLevel() override { return Fault(&PadFaults::cooperativeLevel); }
  Result SetAxisRange(int32_t min, int32_t max) override {
    std::lock_guard lock(owner_.lock_);
    if (owner_.faults_.axisRange != kOk) {
      return owner_.faults_.axisRange;
    }
    owner_.range_ = AxisRange{min, max};
    return kOk;
  }
  void SetLayout(int layout) override {
    std::lock_guard lock(owner_.lock_);
    owner_.layout_ = layout;
  }

  Result Poll() override {
    std::lock_guard lock(owner_.lock_);
    // Counted before any check, so failed polls show in PollCount too.
    ++owner_.polls_;
    if (!owner_.attached_) {
      acquired_ = false;
      return kErrUnplugged;
    }
    // Each scripted failure is used up by one poll and drops the acquisition. With pollFailures at
    // 1, the next poll answers kErrInputLost and the one after it kErrNotAcquired, unless Acquire
    // succeeded in between.
    if (owner_.faults_.pollFailures > 0) {
      --owner_.faults_.pollFailures;
      acquired_ = false;
      return kErrInputLost;
    }
    return acquired_ ? kOk : kErrNotAcquired;
  }

  Result Acquire() override {
    std::lock_guard lock(owner_.lock_);
    ++owner_.acquires_;
    if (!owner_.attached_) {
      return kErrUnplugged;
    }
    if (owner_.faults_.acquireLost > 0) {
      --owner_.faults_.acquireLost;
      return kErrInputLost;
    }
    acquired_ = true;
    return kOk;
  }

  Result GetState(JoyState* state) override {
    std::lock_guard lock(owner_.lock_);
    // Failures leave the caller's record untouched. A detached pad keeps its acquired flag here;
    // Poll is what clears it.
    if (!owner_.attached_) {
      return kErrUnplugged;
    }
    if (!acquired_) {
      return kErrNotAcquired;
    }
    if (owner_.faults_.failState) {
      return kErrFail;
    }
    *state = owner_.recordFromGamepad_ ? MapGamepad(owner_.gamepad_, owner_.layout_, owner_.range_) : owner_.record_;
    return kOk;
  }

 private:
  // The member pointer picks which fault to read, so the lock is already held when the field is
  // looked up.
  Result Fault(Result PadFaults::*field) {
    std::lock_guard lock(owner_.lock_);
    return owner_.faults_.*field;
  }

  ScriptedInput& owner_;
  bool acquired_ = false;
};

ScriptedInput::ScriptedInput() = default;

void ScriptedInput::SetKey(int virtualKey, bool down) { keys_.SetDown(virtualKey, down); }

void ScriptedInput::SetToggle(int virtualKey, bool on) { keys_.SetToggle(virtualKey, on); }

void ScriptedInput::ReleaseAllKeys() { keys_.ReleaseAll(); }

void ScriptedInput::TypeText(std::string_view text) { typed_.Add(text); }

void ScriptedInput::ClearTypedText() { typed_.Clear(); }

size_t ScriptedInput::TakeTypedText(char* out, size_t room) { return typed_.Take(out, room); }

void ScriptedInput::SetActive(bool active) {
  std::lock_guard lock(lock_);
  active_ = active;
  // Focus follows activity, so a script wanting an active window without focus calls
  // SetFocus(false) after SetActive(true).
  focus_ = active;
}

void ScriptedInput::SetFocus(bool focus) {
  std::lock_guard lock(lock_);
  focus_ = focus;
}

void ScriptedInput::AttachController(bool attached) {
  std::lock_guard lock(lock_);
  attached_ = attached;
}

void ScriptedInput::SetControllerRecord(const JoyState& state) {
  std::lock_guard lock(lock_);
  record_ = state;
  // The later of SetControllerRecord and SetGamepad decides what GetState returns. A raw record
  // bypasses layout and range.
  recordFromGamepad_ = false;
}

void ScriptedInput::SetGamepad(const GamepadSnapshot& pad) {
  std::lock_guard lock(lock_);
  gamepad_ = pad;
  recordFromGamepad_ = true;
}

void ScriptedInput::SetPadFaults(const PadFaults& faults) {
  std::lock_guard lock(lock_);
  faults_ = faults;
}

int ScriptedInput::PollCount() const {
  std::lock_guard lock(lock_);
  return polls_;
}

int ScriptedInput::AcquireCount() const {
  std::lock_guard lock(lock_);
  return acquires_;
}

int16_t ScriptedInput::GetAsyncKeyState(int virtualKey) { return keys_.Async(virtualKey); }

void ScriptedInput::GetKeyboardState(uint8_t keys[256]) { keys_.CopyTo(keys); }

bool ScriptedInput::IsGameWindowActive() {
  std::lock_guard lock(lock_);
  return active_;
}

bool ScriptedInput::GameWindowHasFocus() {
  std::lock_guard lock(lock_);
  return focus_;
}

Result ScriptedInput::OpenControllerService() {
  std::lock_guard lock(lock_);
  return faults_.service;
}

Result ScriptedInput::CreateFirstController(std::unique_ptr<PadDevice>* device) {
  // The caller's old pad goes first, so a failure leaves a null pointer. A new pad starts
  // unacquired but inherits the layout, range and counters held by the owner.
  device->reset();
  {
    std::lock_guard lock(lock_);
    if (!attached_) {
      return kErrNoController;
    }
  }
  *device = std::make_unique<Pad>(*this);
  return kOk;
}

}  // namespace compat::input
