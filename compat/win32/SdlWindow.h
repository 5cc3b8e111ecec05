// The window of windowed runs: an SDL window whose events become the game's messages.
#pragma once

#include <memory>
#include <string>

#include "compat/win32/Window.h"

struct SDL_Window;
union SDL_Event;

namespace compat::win32 {

class SdlWindow final : public Window {
 public:
  // nullptr (with a log line) when SDL's video cannot start or the window cannot be made.
  static std::unique_ptr<SdlWindow> Create(const std::string& title, int clientWidth, int clientHeight);
  ~SdlWindow() override;

  void* NativeHandle() const override { return window_; }

  bool GetMonitorRect(Rect& out) const override;
  int MonitorIndex() const override;
  bool IsActive() const override;
  bool HasFocus() const override;
  // Other programs' windows cannot be seen from here.
  int ForegroundMonitorIndex() const override { return -1; }

 protected:
  void PumpEvents() override;
  void ApplyStyle() override;
  void ApplyTopmost() override;
  void ApplyClientRect(bool move) override;
  void ApplyRestore() override;
  void ApplyHide() override;

 private:
  SdlWindow(SDL_Window* window, const Rect& client);
  void OnEvent(const SDL_Event& event);

  SDL_Window* window_ = nullptr;
  uint32_t windowId_ = 0;
  int listenerId_ = 0;
};

}  // namespace compat::win32
