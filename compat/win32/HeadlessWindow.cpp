// The headless window: state only, with a quit signal from the process still closing it in order.
#include "compat/win32/HeadlessWindow.h"

#include "compat/win32/EventPump.h"

#if HG_HAVE_MEDIA
#include <SDL.h>
#endif

namespace compat::win32 {

HeadlessWindow::HeadlessWindow(int clientWidth, int clientHeight)
    : Window(Rect{0, 0, clientWidth, clientHeight}), monitors_{Rect{0, 0, 1920, 1080}} {
#if HG_HAVE_MEDIA
  // Another stand-in may run SDL headless; its quit signal (Ctrl+C) still ends the game in order.
  listenerId_ = AddEventListener([this](const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
      RequestClose();
    }
  });
#endif
}

HeadlessWindow::~HeadlessWindow() {
  if (listenerId_ != 0) {
    RemoveEventListener(listenerId_);
  }
}

void HeadlessWindow::PumpEvents() { compat::win32::PumpEvents(); }

bool HeadlessWindow::GetMonitorRect(Rect& out) const {
  if (monitors_.empty()) {
    return false;
  }
  const bool onOne = windowMonitor_ >= 0 && windowMonitor_ < static_cast<int>(monitors_.size());
  out = monitors_[onOne ? windowMonitor_ : 0];
  return true;
}

void HeadlessWindow::SetMonitors(std::vector<Rect> monitors, int windowMonitor) {
  monitors_ = std::move(monitors);
  windowMonitor_ = windowMonitor;
}

void HeadlessWindow::SetActive(bool active, int otherMonitor) {
  active_ = active;
  foregroundMonitor_ = active ? -1 : otherMonitor;
  PostMessage(Msg{WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0});
}

}  // namespace compat::win32
