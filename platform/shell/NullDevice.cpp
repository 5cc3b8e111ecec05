// The pixel-less device.
#include "platform/shell/NullDevice.h"

namespace {

// Plays a device's part from scripted faults, counting calls as it goes. Failure counts burn down
// through UseUp: a count of 2 fails two calls and lets the third through.
bool UseUp(int& count) {
  if (count <= 0) return false;
  --count;
  return true;
}

}  // namespace

bool NullDevice::CreateDirect3D() {
  hasDirect3D_ = !faults_.noDirect3D;
  return hasDirect3D_;
}

bool NullDevice::GetDisplayMode(DisplayMode& out) {
  if (!hasDirect3D_ || faults_.noDisplayMode) return false;
  out = DisplayMode{1920, 1080, 60, 22};
  return true;
}

bool NullDevice::CreateDevice(DeviceKind kind, compat::win32::Window&, const PresentParameters& parameters) {
  ++counters_.creations;
  // Without Direct3D the test stops early and no scripted failure is spent. With failedCreations
  // at 2, the shell's third device kind succeeds.
  if (!hasDirect3D_ || UseUp(faults_.failedCreations)) return false;
  kind_ = kind;
  parameters_ = parameters;
  hasDevice_ = true;
  lost_ = false;
  return true;
}

bool NullDevice::Reset(const PresentParameters& parameters) {
  ++counters_.resets;
  if (!hasDevice_ || UseUp(faults_.failedResets)) return false;
  parameters_ = parameters;
  lost_ = false;
  return true;
}

bool NullDevice::BeginScene() {
  if (!hasDevice_ || UseUp(faults_.failedBeginScenes)) return false;
  ++counters_.beginScenes;
  return true;
}

PresentResult NullDevice::Present() {
  if (!hasDevice_) return PresentResult::Failed;
  // Only presenting reports a loss, and it repeats until Reset or CreateDevice clears lost_.
  if (lost_) {
    ++counters_.lostPresents;
    return PresentResult::DeviceLost;
  }
  ++counters_.presents;
  return PresentResult::Ok;
}

void NullDevice::Release() {
  hasDevice_ = false;
  hasDirect3D_ = false;
}
