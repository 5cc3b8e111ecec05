// The SDL window on SDL's offscreen driver: its handle, look changes, monitor, and SDL events becoming messages.
#include <gtest/gtest.h>

#include <SDL.h>

#include "compat/Backend.h"
#include "compat/win32/Window.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace sdl_window_test {
namespace {

using namespace compat::win32;

// Runs the window over a real SDL window on the offscreen driver, pushes events into SDL's queue
// and reads back the messages the window makes of them. The fixture creates one window per test,
// and pushed window and key events carry that window's SDL ID. Tests that compare exact messages
// empty the queue with TakeAll() first, because creation may already have left some there.
class SdlWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the window is created, because SDL chooses its driver when its video
    // subsystem starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Headless mode is forced off just for Create, so that a native window is made; nullopt then
    // drops the override for whatever runs next.
    compat::OverrideHeadless(false);
    window_ = Window::Create(Window::kTitle, 1280, 720);
    compat::OverrideHeadless(std::nullopt);
    if (window_->NativeHandle() == nullptr) {
      // A skip in SetUp keeps the test body from running, so the tests can use Native() without a
      // null check.
      GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    }
  }
  void TearDown() override {
    window_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  // SDL_PushEvent gives 1 when the event is queued, 0 when it is filtered out and a negative
  // number on error, so exactly 1 is required.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(Native());
    event.window.event = kind;
    return event;
  }

  SDL_Window* Native() { return static_cast<SDL_Window*>(window_->NativeHandle()); }

  std::vector<Msg> TakeAll() {
    std::vector<Msg> taken;
    Msg message;
    while (window_->PeekMessage(message)) {
      taken.push_back(message);
    }
    return taken;
  }

  std::unique_ptr<Window> window_;
};

TEST_F(SdlWindowTest, IsCaptionedAndSized) {
  EXPECT_STREQ(SDL_GetWindowTitle(Native()), "Hourglass Quest");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(Native(), &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  Rect monitor;
  EXPECT_TRUE(window_->GetMonitorRect(monitor));
  EXPECT_GT(monitor.width, 0);
}

TEST_F(SdlWindowTest, LookChangesReachTheNativeWindow) {
  // The offscreen driver keeps no frame, so only the size can be read back.
  window_->SetStyle(WindowStyle::Borderless);
  window_->SetTopmost(true);
  window_->SetClientSize(640, 360);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(Native(), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 360);
  window_->SetStyle(WindowStyle::Framed);
  EXPECT_EQ(window_->Style(), WindowStyle::Framed);
}

TEST_F(SdlWindowTest, EventsBecomeMessages) {
  TakeAll();  // whatever the driver sent on creation
  // Seven events go in and five messages come out. The repeated key and the plain Enter add
  // nothing, and the exposure, pushed third, arrives last because painting waits for the other
  // messages.
  Push(WindowEvent(SDL_WINDOWEVENT_MAXIMIZED));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Push(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(Native());
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LALT;
  Push(key);
  key.key.repeat = 1;  // a held key's repeat toggles nothing
  Push(key);
  key.key.repeat = 0;
  key.key.keysym.mod = KMOD_NONE;  // Enter alone is no system key
  Push(key);

  const auto taken = TakeAll();
  ASSERT_EQ(taken.size(), 5u);
  EXPECT_EQ(taken[0].message, WM_SIZE);
  EXPECT_EQ(taken[0].wParam, SIZE_MAXIMIZED);
  EXPECT_EQ(taken[1].message, WM_ACTIVATE);
  EXPECT_EQ(taken[1].wParam, WA_INACTIVE);
  EXPECT_EQ(taken[2].message, WM_ACTIVATE);
  EXPECT_EQ(taken[2].wParam, WA_ACTIVE);
  EXPECT_EQ(taken[3].message, WM_SYSKEYDOWN);
  EXPECT_EQ(taken[3].wParam, VK_RETURN);
  EXPECT_EQ(taken[4].message, WM_PAINT);
}

TEST_F(SdlWindowTest, CloseAndQuitMakeOneCloseMessage) {
  TakeAll();
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL sends SDL_QUIT itself after the last window is closed, so one click can produce both
  // events; they have to merge into a single WM_CLOSE.
  Push(quit);
  Msg message;
  ASSERT_TRUE(window_->PeekMessage(message));
  EXPECT_EQ(message.message, WM_CLOSE);
  window_->DefWindowProc(message);
  ASSERT_TRUE(window_->PeekMessage(message));
  EXPECT_EQ(message.message, WM_DESTROY);
  // The native window is hidden but its handle still works at this point, since the flags are read
  // through it.
  EXPECT_EQ(SDL_GetWindowFlags(Native()) & SDL_WINDOW_SHOWN, 0u);
  EXPECT_FALSE(window_->PeekMessage(message));
}

}  // namespace
}  // namespace sdl_window_test
