// ShellServices: the platform services the shell makes for the game: texture manager, debug font, sound system, and the movie and music hooks.
#pragma once

#include <memory>

#include "platform/shell/PlatformServices.h"

class CWin32Font;
class CWin32Graphics;
class CWin32Sound;

class ShellServices final : public PlatformServices {
 public:
  ShellServices();
  ~ShellServices() override;
  ShellServices(const ShellServices&) = delete;
  ShellServices& operator=(const ShellServices&) = delete;

  CWin32Graphics* Graphics() const { return graphics_.get(); }
  CWin32Font* Font() const { return font_.get(); }
  CWin32Sound* Sound() const { return sound_.get(); }

  void FillMovieContext(compat::win32::Window& window, ShellDevice& device) override;
  void CreateGraphics(ShellDevice& device) override;
  void CreateFont(ShellDevice& device) override;
  bool StartSound() override;
  bool SetDebugPrint(bool on) override;
  void ReleaseDeviceResources() override;
  void RecreateDeviceResources() override;
  void MoviesFollowWindow() override;
  void ReloadFlaggedTextures() override;
  void BeginFrame() override;
  void PresentFrame() override;
  void StreamMusic() override;
  void DestroySound() override;
  void DestroyFont() override;
  void DestroyGraphics() override;

 private:
  void UpdateMovieContext();

  ShellDevice* device_ = nullptr;
  compat::win32::Window* window_ = nullptr;  // the movie players read it through the context
  std::unique_ptr<CWin32Graphics> graphics_;
  std::unique_ptr<CWin32Font> font_;
  std::unique_ptr<CWin32Sound> sound_;
};
