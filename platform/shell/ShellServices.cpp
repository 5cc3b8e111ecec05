// The platform services of the shell.
#include "platform/shell/ShellServices.h"

#include "compat/d3d9/Device.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/movie/CMoviePlayer.h"
#include "platform/shell/ShellDevice.h"
#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/CWin32Sound.h"

// Turns the shell's calls into work on the graphics, font and sound objects it owns. Graphics and
// sound may be absent even after start-up, and calls that need a missing object do nothing. The
// window and device are borrowed, and the movie context is set again from them when either is
// supplied and after a reset. ReleaseDeviceResources comes before a device reset and
// RecreateDeviceResources after it.
ShellServices::ShellServices() = default;

// The shell may have destroyed the services already; resetting an empty pointer does nothing.
ShellServices::~ShellServices() {
  DestroySound();
  DestroyFont();
  DestroyGraphics();
  ClearMovieContext();
}

void ShellServices::FillMovieContext(compat::win32::Window& window, ShellDevice& device) {
  window_ = &window;
  device_ = &device;
  UpdateMovieContext();
}

// The movies draw on the device the shell holds now; a device without pixels
// leaves them decoded on their own clock and not shown.
void ShellServices::UpdateMovieContext() {
  if (window_ == nullptr) return;
  compat::d3d9::Device* device = device_ != nullptr ? device_->Direct3DDevice() : nullptr;
  // The context takes the address of the window_ member, so it must be cleared before this object
  // dies.
  SetMovieContext(MovieContext{&window_, device != nullptr ? device->MovieSink() : nullptr});
}

void ShellServices::CreateGraphics(ShellDevice& device) {
  device_ = &device;
  UpdateMovieContext();
  // Without a Direct3D device graphics_ stays null and the frame calls skip it.
  if (device.Direct3DDevice() == nullptr) return;
  graphics_ = std::make_unique<CWin32Graphics>();
  graphics_->Init(device.Direct3DDevice());
}

void ShellServices::CreateFont(ShellDevice& device) {
  font_ = std::make_unique<CWin32Font>();
  font_->SetDevice(device.Direct3DDevice());
  font_->ReleaseFont();
  // The font object exists even without a device, so SetDebugPrint still has a ring to switch.
  if (device.Direct3DDevice() != nullptr) font_->CreateFont();
  font_->ResetBatch();
  font_->SetOverlayShown(false);
}

bool ShellServices::StartSound() {
  sound_ = std::make_unique<CWin32Sound>();
  // Any result but 1 discards the engine, leaving Sound() null.
  if (sound_->Init_SoundSystem() == 1) return true;
  sound_.reset();
  return false;
}

bool ShellServices::SetDebugPrint(bool on) {
  if (!font_) return false;
  bool wasOn = font_->RingEnabled();
  font_->SetRingEnabled(on);
  return wasOn;
}

void ShellServices::ReleaseDeviceResources() {
  if (font_) font_->ReleaseFont();
  if (graphics_) {
    graphics_->ReleaseDeviceObjects();
    // The marked atlases are rebuilt when the shell next calls ReloadFlaggedTextures.
    graphics_->MarkAllAtlasesForRebuild();
  }
}

void ShellServices::RecreateDeviceResources() {
  UpdateMovieContext();
  if (graphics_) graphics_->RestoreDeviceObjects();
  if (font_ && device_ != nullptr && device_->Direct3DDevice() != nullptr) {
    font_->RecreateFont(device_->Direct3DDevice());
  }
}

void ShellServices::MoviesFollowWindow() { UpdateMovieWindows(); }

void ShellServices::ReloadFlaggedTextures() {
  if (graphics_) graphics_->RebuildAllFlaggedCats();
}

void ShellServices::BeginFrame() {
  if (graphics_) graphics_->BeginFrame();
}

void ShellServices::PresentFrame() {
  if (graphics_) graphics_->PresentFrame();
}

void ShellServices::StreamMusic() { UpdateBGMStream(); }

void ShellServices::DestroySound() {
  // A music stream never outlives the engine its voice plays on.
  StopBGMStreamer();
  sound_.reset();
}

void ShellServices::DestroyFont() { font_.reset(); }

void ShellServices::DestroyGraphics() { graphics_.reset(); }
