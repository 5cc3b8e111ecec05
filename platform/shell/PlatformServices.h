// PlatformServices: the platform services the shell creates and drives (texture manager, text renderer, sound, music, movie); each absent one does nothing.
#pragma once

class ShellDevice;

namespace compat::win32 {
class Window;
}

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // What the movie player reads: the window and the device.
  virtual void FillMovieContext(compat::win32::Window& /*window*/, ShellDevice& /*device*/) {}

  // Application init, in order.
  virtual void CreateGraphics(ShellDevice& /*device*/) {}
  virtual void CreateFont(ShellDevice& /*device*/) {}
  // False when no sound system can start: the game then runs silent.
  virtual bool StartSound() { return false; }
  // Switches the debug print ring on or off; returns whether it was on.
  virtual bool SetDebugPrint(bool /*on*/) { return false; }

  // Device reset: what is bound to the device goes before the reset and is
  // made again after it; rebuilt atlases are flagged for the next frame.
  virtual void ReleaseDeviceResources() {}
  virtual void RecreateDeviceResources() {}
  virtual void MoviesFollowWindow() {}

  // One frame.
  virtual void ReloadFlaggedTextures() {}
  virtual void BeginFrame() {}
  virtual void PresentFrame() {}
  virtual void StreamMusic() {}

  // Shutdown, in the shell's order.
  virtual void DestroySound() {}
  virtual void DestroyFont() {}
  virtual void DestroyGraphics() {}
};
