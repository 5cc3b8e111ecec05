// The platform services of the shell.
#include "platform/shell/ShellServices.h"

#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/movie/CMoviePlayer.h"
#include "platform/shell/ShellDevice.h"
#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/CWin32Sound.h"

ShellServices::ShellServices() = default;

ShellServices::~ShellServices() {
  DestroySound();
  DestroyFont();
  DestroyGraphics();
  ClearMovieContext();
}

void ShellServices::FillMovieContext(compat::win32::Window& window, ShellDevice&) {
  window_ = &window;
  // No frame sink yet: a movie is decoded on its own clock and not shown.
  SetMovieContext(MovieContext{&window_, nullptr});
}

void ShellServices::CreateGraphics(ShellDevice& device) {
  device_ = &device;
  if (device.Direct3DDevice() == nullptr) return;
  graphics_ = std::make_unique<CWin32Graphics>();
  graphics_->Init(device.Direct3DDevice());
}

void ShellServices::CreateFont(ShellDevice& device) {
  font_ = std::make_unique<CWin32Font>();
  font_->SetDevice(device.Direct3DDevice());
  font_->ReleaseFont();
  if (device.Direct3DDevice() != nullptr) font_->CreateFont();
  font_->ResetBatch();
  font_->SetOverlayShown(false);
}

bool ShellServices::StartSound() {
  sound_ = std::make_unique<CWin32Sound>();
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
    graphics_->MarkAllAtlasesForRebuild();
  }
}

void ShellServices::RecreateDeviceResources() {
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
