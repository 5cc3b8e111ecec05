// The growing and shrinking of the pop-up windows.
#include "runtime/ui/system/CGeneralWindow.h"

#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/services/ServiceWrappers.h"

// Reads the menu keys and drives a window's growing and shrinking. StartOpening and StartClosing
// set the state and restart the frame count; Advance, called once a frame, derives the size from
// that count and moves the state on to open or closed.
bool CGeneralWindow::Repeated(int logicalKey) {
  return CWin32Input::Instance().GetButton(logicalKey, true, true) < kKeyReleased;
}

// The input answers "up" for every key while the debug console is open.
CGeneralWindow::Keys CGeneralWindow::ReadKeys() {
  CWin32Input& input = CWin32Input::Instance();
  Keys keys;
  keys.up = Repeated(logical_key::kUp);
  keys.down = Repeated(logical_key::kDown);
  keys.decide = input.GetKeyState(logical_key::kDecide) == kKeyPressed;
  keys.cancel = input.GetKeyState(logical_key::kCancel) == kKeyPressed;
  return keys;
}

float CGeneralWindow::CentredTextX(int slot) { return kCentreX - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f; }

void CGeneralWindow::StartOpening(float windowDepth) {
  state = kOpening;
  frame = 0;
  depth = windowDepth;
  SizeTo(0.0f);
}

void CGeneralWindow::StartClosing() {
  if (state == kClosed) return;
  // The shrink starts from full size even if the window was still growing: with 8 frames the next
  // Advance gives 1 - 1/8 = 0.875.
  state = kClosing;
  frame = 0;
}

void CGeneralWindow::Advance() {
  if (state != kOpening && state != kClosing) return;
  ++frame;
  // Frame 4 of 8 gives 0.5; a frame count of 0 or less finishes in a single call instead of
  // dividing by zero.
  const float step = frameCount > 0 ? static_cast<float>(frame) / static_cast<float>(frameCount) : 1.0f;
  if (state == kOpening) {
    if (step >= 1.0f) state = kOpen;
    SizeTo(step >= 1.0f ? 1.0f : step);
  } else {
    if (step >= 1.0f) state = kClosed;
    SizeTo(step >= 1.0f ? 0.0f : 1.0f - step);
  }
}

float CGeneralWindow::Openness() const { return fullWidth > 0.0f ? width / fullWidth : 0.0f; }

void CGeneralWindow::SizeTo(float openness) {
  width = fullWidth * openness;
  height = fullHeight * openness;
}
