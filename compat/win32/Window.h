// The game window: its messages, its full-screen and windowed looks, the monitor under it, activation and focus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compat/win32/Messages.h"

namespace compat::win32 {

struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Framed: caption, system menu and maximise box. Borderless: no frame at all
// (full screen over a monitor).
enum class WindowStyle { Framed, Borderless };

// Sizes and positions are of the client area: the stand-in has no frame arithmetic.
class Window {
 public:
  // The game's window title.
  static constexpr const char* kTitle = "Hourglass Quest";

  // A window of the running backend (a headless one when no window can be made),
  // framed, with a client area of the size asked, at the default position.
  static std::unique_ptr<Window> Create(const std::string& title, int clientWidth, int clientHeight);

  // The game's window while one exists (the first made), else nullptr; the
  // input stand-in asks it for activation and focus.
  static Window* Main();

  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The SDL_Window* to render on; nullptr headless.
  virtual void* NativeHandle() const = 0;

  // Takes at most one message, without waiting; false when none waits.
  bool PeekMessage(Msg& out);
  void PostMessage(const Msg& message) { queue_.Post(message); }
  void PostQuitMessage(int exitCode) { queue_.PostQuit(exitCode); }
  // What a message not consumed by the game does: a close destroys the window.
  intptr_t DefWindowProc(const Msg& message);

  // Hides the window for good and posts WM_DESTROY once. The native window
  // itself lives until this object dies, since a renderer may still hold it.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  void SetStyle(WindowStyle style);
  WindowStyle Style() const { return style_; }
  void SetTopmost(bool topmost);
  bool IsTopmost() const { return topmost_; }
  // Client size, keeping the position.
  void SetClientSize(int width, int height);
  // Position and client size.
  void SetClientRect(const Rect& rect);
  Rect ClientRect() const { return client_; }
  // Out of the maximised (or minimised) state.
  void Restore();

  // The monitor nearest to the window (the primary one when the window is on
  // none): its desktop rectangle; false when it cannot be read.
  virtual bool GetMonitorRect(Rect& out) const = 0;
  // The monitor the window lies on, -1 when none.
  virtual int MonitorIndex() const = 0;

  // The window has the activation (is the foreground window).
  virtual bool IsActive() const = 0;
  // The window has the keyboard focus.
  virtual bool HasFocus() const = 0;
  // The monitor of the foreground window when it is another program's, -1 when unknown.
  virtual int ForegroundMonitorIndex() const = 0;
  // True when the game is the foreground window; otherwise false only when the
  // game window and the foreground window both lie on known, different monitors.
  bool IsForegroundOnSameMonitor() const;

 protected:
  explicit Window(const Rect& client);

  // Turns pending platform events into messages.
  virtual void PumpEvents() = 0;
  // Make the platform window follow the recorded state.
  virtual void ApplyStyle() = 0;
  virtual void ApplyTopmost() = 0;
  virtual void ApplyClientRect(bool move) = 0;
  virtual void ApplyRestore() = 0;
  virtual void ApplyHide() = 0;

  // A close request from the platform, posted at most once.
  void RequestClose();

  MessageQueue queue_;
  Rect client_;

 private:
  WindowStyle style_ = WindowStyle::Framed;
  bool topmost_ = false;
  bool destroyed_ = false;
  bool closeRequested_ = false;
};

}  // namespace compat::win32
