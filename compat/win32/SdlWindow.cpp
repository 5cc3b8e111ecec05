// SDL window: creation, look changes, monitors, and the translation of SDL events into messages.
#include "compat/win32/SdlWindow.h"

#include "compat/Log.h"
#include "compat/win32/EventPump.h"

#if HG_HAVE_MEDIA
#include <SDL.h>
#endif

namespace compat::win32 {

#if HG_HAVE_MEDIA

// Puts a real SDL window behind the Window interface. Create starts SDL's video, makes the window
// and hands it to the private constructor, which registers OnEvent as an event listener. OnEvent
// turns the SDL events it cares about into messages on the queue that PeekMessage takes from,
// while the Apply methods push the state recorded by the base class out to SDL. The destructor
// undoes these steps in reverse order. Without media support, Create gives nullptr and the other
// methods do nothing or report failure.
std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int clientWidth, int clientHeight) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogLine("SDL video could not start: %s", SDL_GetError());
    return nullptr;
  }
  // Resizable, so the frame offers the maximise box the game answers with full screen.
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        clientWidth, clientHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    LogLine("the window could not be made: %s", SDL_GetError());
    // SDL counts subsystem starts, so the successful start above needs its own quit on this path;
    // after success the destructor does it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Rect client{0, 0, clientWidth, clientHeight};
  // The position was left to the system, so the real one is read back; otherwise ClientRect()
  // would report 0,0.
  SDL_GetWindowPosition(window, &client.x, &client.y);
  // The constructor is private, which std::make_unique cannot call, hence the plain new.
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, client));
}

SdlWindow::SdlWindow(SDL_Window* window, const Rect& client)
    : Window(client), window_(window), windowId_(SDL_GetWindowID(window)) {
  // The listener holds a bare pointer to this object, so it must be removed before the object goes
  // away.
  listenerId_ = AddEventListener([this](const SDL_Event& event) { OnEvent(event); });
}

SdlWindow::~SdlWindow() {
  // The listener goes first so that no event can reach a window being torn down, and the window
  // goes before the video subsystem it belongs to.
  RemoveEventListener(listenerId_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The qualified name picks the free function; a bare PumpEvents() would call this method again
// without end.
void SdlWindow::PumpEvents() { compat::win32::PumpEvents(); }

void SdlWindow::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the last window makes SDL send both its close event and SDL_QUIT. Both end in
      // RequestClose, which posts a single WM_CLOSE.
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      // The listener can see events of other SDL windows too; those must not move this window's
      // activation or size messages.
      if (event.window.windowID != windowId_) {
        break;
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestClose();
          break;
        case SDL_WINDOWEVENT_MAXIMIZED: {
          int width = 0;
          int height = 0;
          SDL_GetWindowSize(window_, &width, &height);
          // Only the message carries the maximised size. client_ keeps its old value until the
          // game sets a new size or rectangle.
          PostMessage(Msg{WM_SIZE, SIZE_MAXIMIZED, MakeSizeParam(width, height)});
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          PostMessage(Msg{WM_ACTIVATE, WA_ACTIVE, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          PostMessage(Msg{WM_ACTIVATE, WA_INACTIVE, 0});
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          queue_.InvalidatePaint();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      // Alt+Enter is the system key the game toggles full screen on. A held
      // key's repeats are not passed on, or one press would toggle many times.
      const auto key = event.key.keysym.sym;
      // KMOD_ALT is a mask of both Alt keys, so a non-zero result accepts either the left or the
      // right one.
      if (event.key.windowID == windowId_ && event.key.repeat == 0 && (event.key.keysym.mod & KMOD_ALT) != 0 &&
          (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        PostMessage(Msg{WM_SYSKEYDOWN, VK_RETURN, 0});
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindow::ApplyStyle() {
  // SetStyle records the style before calling here, so Style() already gives the new look.
  SDL_SetWindowBordered(window_, Style() == WindowStyle::Framed ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window_, Style() == WindowStyle::Framed ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::ApplyTopmost() { SDL_SetWindowAlwaysOnTop(window_, IsTopmost() ? SDL_TRUE : SDL_FALSE); }

void SdlWindow::ApplyClientRect(bool move) {
  SDL_SetWindowSize(window_, client_.width, client_.height);
  if (move) {
    SDL_SetWindowPosition(window_, client_.x, client_.y);
  } else {
    // A size change alone keeps the window where it is, so the position is refreshed from SDL.
    // That way client_ also follows a window the user has dragged.
    SDL_GetWindowPosition(window_, &client_.x, &client_.y);
  }
}

void SdlWindow::ApplyRestore() { SDL_RestoreWindow(window_); }

void SdlWindow::ApplyHide() { SDL_HideWindow(window_); }

bool SdlWindow::GetMonitorRect(Rect& out) const {
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0) {
    // A negative index means SDL could not tell the display; display 0 takes its place, so a
    // rectangle can still be given.
    display = 0;
  }
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) {
    LogLine("the monitor under the window cannot be read: %s", SDL_GetError());
    // On failure `out` is left as the caller had it.
    return false;
  }
  out = Rect{bounds.x, bounds.y, bounds.w, bounds.h};
  return true;
}

// SDL's negative error value passes through as "no monitor", since IsForegroundOnSameMonitor only
// compares indexes of 0 and up.
int SdlWindow::MonitorIndex() const { return SDL_GetWindowDisplayIndex(window_); }

bool SdlWindow::IsActive() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool SdlWindow::HasFocus() const { return SDL_GetKeyboardFocus() == window_; }

#else  // builds without SDL (the fuzz targets) never make a real window

// The nullptr makes Window::Create fall back to a HeadlessWindow.
std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string&, int, int) { return nullptr; }
SdlWindow::SdlWindow(SDL_Window* window, const Rect& client) : Window(client), window_(window) {}
SdlWindow::~SdlWindow() {
  (void)windowId_;
  (void)listenerId_;
}
void SdlWindow::PumpEvents() {}
void SdlWindow::OnEvent(const SDL_Event&) {}
void SdlWindow::ApplyStyle() {}
void SdlWindow::ApplyTopmost() {}
void SdlWindow::ApplyClientRect(bool) {}
void SdlWindow::ApplyRestore() {}
void SdlWindow::ApplyHide() {}
bool SdlWindow::GetMonitorRect(Rect&) const { return false; }
int SdlWindow::MonitorIndex() const { return -1; }
bool SdlWindow::IsActive() const { return false; }
bool SdlWindow::HasFocus() const { return false; }

#endif

}  // namespace compat::win32
