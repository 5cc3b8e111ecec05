// The window of headless runs: no native window; monitors, activation and focus are set by tests, messages injected.
#pragma once

#include <vector>

#include "compat/win32/Window.h"

namespace compat::win32 {

class HeadlessWindow final : public Window {
 public:
  // One 1920 x 1080 monitor at the origin, the window on it, active and focused.
  HeadlessWindow(int clientWidth, int clientHeight);
  ~HeadlessWindow() override;

  void* NativeHandle() const override { return nullptr; }

  bool GetMonitorRect(Rect& out) const override;
  int MonitorIndex() const override { return windowMonitor_; }
  bool IsActive() const override { return active_; }
  bool HasFocus() const override { return focused_; }
  int ForegroundMonitorIndex() const override { return foregroundMonitor_; }

  // The desktop's monitors and the one the window lies on (-1 none: the
  // primary, the first, is measured then). An empty list makes every monitor
  // unreadable.
  void SetMonitors(std::vector<Rect> monitors, int windowMonitor);
  // Gives the activation to the game or takes it away (to a window on
  // `otherMonitor`, -1 unknown), posting WM_ACTIVATE like the platform does.
  void SetActive(bool active, int otherMonitor = -1);
  void SetFocus(bool focused) { focused_ = focused; }

  // The number of times each look change reached the (absent) native window.
  int StyleChanges() const { return styleChanges_; }

 protected:
  void PumpEvents() override;
  void ApplyStyle() override { ++styleChanges_; }
  void ApplyTopmost() override {}
  void ApplyClientRect(bool) override {}
  void ApplyRestore() override {}
  void ApplyHide() override {}

 private:
  std::vector<Rect> monitors_;
  int windowMonitor_ = 0;
  int foregroundMonitor_ = -1;
  bool active_ = true;
  bool focused_ = true;
  int styleChanges_ = 0;
  int listenerId_ = 0;
};

}  // namespace compat::win32
