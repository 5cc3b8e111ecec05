// DisplayStates: the full-screen request and device-lost state machines that the window procedure and the frame loop drive.
#pragma once

class DisplayStates {
 public:
  enum FullScreenRequest : int { kNoRequest = 0, kRequested = 1, kDue = 2 };
  enum DeviceState : int { kUsable = 0, kLost = 1, kResetDue = 2 };
  enum class Action { None, ToggleFullScreen, ResetDevice };

  // Alt+Enter, a maximise, or losing the activation while full screen.
  void RequestFullScreen() { fullScreen = kRequested; }
  // A present reported the device lost.
  void OnDeviceLost() { device = kLost; }
  // The window was activated or repainted: both machines move on.
  void OnActivateOrPaint();
  // Top of a frame: a request becomes due only while the device is usable.
  void PromoteAtFrameStart();
  // What the frame must do now; the states are cleared when it is not None,
  // whether or not the reset that follows succeeds.
  Action TakeDueAction();
  // After a toggle or reset done outside the frame loop.
  void Clear();

  int fullScreen = kNoRequest;
  int device = kUsable;
};
