// The window's shared behaviour: message taking, default handling, recorded look, and the choice of backend.
#include "compat/win32/Window.h"

#include <atomic>

#include "compat/Backend.h"
#include "compat/Log.h"
#include "compat/win32/HeadlessWindow.h"
#include "compat/win32/SdlWindow.h"

namespace compat::win32 {
namespace {

// Holds what the real and headless windows share: the recorded look, the message queue and the
// pointer to the main window. Setters store the new state first and then call the backend's Apply
// method, which reads it. A platform close becomes WM_CLOSE, DefWindowProc turns that into
// Destroy, and Destroy posts WM_DESTROY.
std::atomic<Window*> g_main{nullptr};

}  // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int clientWidth, int clientHeight) {
  if (!IsHeadless()) {
    if (auto window = SdlWindow::Create(title, clientWidth, clientHeight)) {
      return window;
    }
    LogLine("no window could be made; running without one");
  }
  return std::make_unique<HeadlessWindow>(clientWidth, clientHeight);
}

Window* Window::Main() { return g_main.load(); }

Window::Window(const Rect& client) : client_(client) {
  Window* none = nullptr;
  // The exchange works only while no main window is set, so later windows leave the first in
  // place.
  g_main.compare_exchange_strong(none, this);
}

Window::~Window() {
  Window* self = this;
  // Clears the pointer only if it names this window; destroying a second window leaves Main()
  // alone.
  g_main.compare_exchange_strong(self, nullptr);
}

bool Window::PeekMessage(Msg& out) {
  PumpEvents();
  return queue_.Take(out);
}

intptr_t Window::DefWindowProc(const Msg& message) {
  if (message.message == WM_CLOSE) {
    Destroy();
  }
  return 0;
}

void Window::Destroy() {
  if (destroyed_) {
    return;
  }
  // Set before hiding and posting, so a repeated call does neither again.
  destroyed_ = true;
  ApplyHide();
  queue_.Post(Msg{WM_DESTROY, 0, 0});
}

void Window::RequestClose() {
  if (closeRequested_ || destroyed_) {
    return;
  }
  closeRequested_ = true;
  queue_.Post(Msg{WM_CLOSE, 0, 0});
}

void Window::SetStyle(WindowStyle style) {
  style_ = style;
  ApplyStyle();
}

void Window::SetTopmost(bool topmost) {
  topmost_ = topmost;
  ApplyTopmost();
}

void Window::SetClientSize(int width, int height) {
  client_.width = width;
  client_.height = height;
  ApplyClientRect(false);
}

void Window::SetClientRect(const Rect& rect) {
  client_ = rect;
  ApplyClientRect(true);
}

void Window::Restore() { ApplyRestore(); }

bool Window::IsForegroundOnSameMonitor() const {
  if (IsActive()) {
    return true;
  }
  const int mine = MonitorIndex();
  const int theirs = ForegroundMonitorIndex();
  // Monitors 0 and 1 give false; 1 and 1, or any -1, give true.
  return !(mine >= 0 && theirs >= 0 && mine != theirs);
}

}  // namespace compat::win32
