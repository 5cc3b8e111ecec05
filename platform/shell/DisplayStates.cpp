// The full-screen and device-lost state machines.
#include "platform/shell/DisplayStates.h"

// Moves a full-screen request and a lost device towards being due, then hands the frame loop one
// action at a time.
void DisplayStates::OnActivateOrPaint() {
  if (fullScreen == kRequested) fullScreen = kDue;
  if (device == kLost) device = kResetDue;
}

void DisplayStates::PromoteAtFrameStart() {
  if (device != kLost && device != kResetDue && fullScreen == kRequested) fullScreen = kDue;
}

DisplayStates::Action DisplayStates::TakeDueAction() {
  Action action = Action::None;
  if (fullScreen == kDue) {
    action = Action::ToggleFullScreen;
  } else if (device == kResetDue) {
    action = Action::ResetDevice;
  } else {
    return action;
  }
  // Both states are cleared, so a reset that was also due does not follow a toggle.
  Clear();
  return action;
}

void DisplayStates::Clear() {
  fullScreen = kNoRequest;
  device = kUsable;
}
