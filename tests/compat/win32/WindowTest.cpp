// The headless window: message order, close and quit, injected Alt+Enter, look changes, monitors and activation.
#include <gtest/gtest.h>

#include "compat/win32/HeadlessWindow.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace window_test {
namespace {

using namespace compat::win32;

// Drives the headless window by posting messages and setting its state, then checks what
// PeekMessage hands out. Posted messages keep their order, a quit waits behind them and a paint
// comes after everything else. The default handling of WM_CLOSE destroys the window, which posts
// WM_DESTROY. Drain runs that loop until no message is left, without stopping at WM_QUIT, and
// returns the message numbers in order. Apart from the first test, which goes through
// Window::Create, the tests build HeadlessWindow directly to reach its setters.
std::vector<uint32_t> Drain(Window& window) {
  std::vector<uint32_t> taken;
  Msg message;
  while (window.PeekMessage(message)) {
    taken.push_back(message.message);
    window.DefWindowProc(message);
  }
  return taken;
}

TEST(Window, CreatesAHeadlessWindowOfTheAskedSize) {
  auto window = Window::Create(Window::kTitle, 1280, 720);
  EXPECT_EQ(window->NativeHandle(), nullptr);
  EXPECT_EQ(window->ClientRect().width, 1280);
  EXPECT_EQ(window->ClientRect().height, 720);
  EXPECT_EQ(Window::Main(), window.get());
  window.reset();
  // Main() must be cleared when the window goes, or it would leave callers a dangling pointer.
  EXPECT_EQ(Window::Main(), nullptr);
}

TEST(Window, OneMessagePerPeekInPostedOrderPaintLast) {
  HeadlessWindow window(1280, 720);
  window.PostMessage(Msg{WM_PAINT});
  window.PostMessage(Msg{WM_SYSKEYDOWN, VK_RETURN, 0});
  window.PostMessage(Msg{WM_PAINT});
  window.PostMessage(Msg{WM_SIZE, SIZE_MAXIMIZED, MakeSizeParam(1920, 1080)});

  Msg message;
  ASSERT_TRUE(window.PeekMessage(message));
  EXPECT_EQ(message.message, WM_SYSKEYDOWN);
  EXPECT_EQ(message.wParam, VK_RETURN);
  ASSERT_TRUE(window.PeekMessage(message));
  EXPECT_EQ(message.message, WM_SIZE);
  // The width is in the low 16 bits and the height above them, so 1920 by 1080 travels as 1080 *
  // 65536 + 1920.
  EXPECT_EQ(message.lParam & 0xFFFF, 1920);
  EXPECT_EQ(message.lParam >> 16, 1080);
  ASSERT_TRUE(window.PeekMessage(message));
  EXPECT_EQ(message.message, WM_PAINT);  // two repaint requests, one message
  EXPECT_FALSE(window.PeekMessage(message));
}

TEST(Window, CloseDestroysThenQuits) {
  HeadlessWindow window(1280, 720);
  window.PostMessage(Msg{WM_CLOSE});
  Msg message;
  ASSERT_TRUE(window.PeekMessage(message));
  EXPECT_EQ(message.message, WM_CLOSE);
  // WM_CLOSE is only a request; the window is destroyed by this default handling, which also
  // queues the WM_DESTROY read next.
  window.DefWindowProc(message);
  EXPECT_TRUE(window.IsDestroyed());
  ASSERT_TRUE(window.PeekMessage(message));
  EXPECT_EQ(message.message, WM_DESTROY);
  window.PostQuitMessage(0);  // what the game does on WM_DESTROY
  window.Destroy();           // a second destroy posts nothing
  ASSERT_TRUE(window.PeekMessage(message));
  EXPECT_EQ(message.message, WM_QUIT);
  // wParam carries the exit code that was given to PostQuitMessage.
  EXPECT_EQ(message.wParam, 0u);
  EXPECT_FALSE(window.PeekMessage(message));
}

TEST(Window, QuitWaitsForPostedMessagesButPrecedesPaint) {
  HeadlessWindow window(1280, 720);
  // Posted first yet delivered second: the activation posted after it still goes ahead, while the
  // paint stays behind.
  window.PostQuitMessage(3);
  window.PostMessage(Msg{WM_PAINT});
  window.PostMessage(Msg{WM_ACTIVATE, WA_ACTIVE, 0});
  EXPECT_EQ(Drain(window), (std::vector<uint32_t>{WM_ACTIVATE, WM_QUIT, WM_PAINT}));
}

TEST(Window, LookChangesAreRecorded) {
  HeadlessWindow window(1280, 720);
  window.SetStyle(WindowStyle::Borderless);
  window.SetTopmost(true);
  // A negative left edge is valid, as on a monitor to the left of the primary, and must be kept as
  // it is.
  window.SetClientRect(Rect{-1920, 0, 1920, 1080});
  EXPECT_EQ(window.Style(), WindowStyle::Borderless);
  EXPECT_TRUE(window.IsTopmost());
  EXPECT_EQ(window.ClientRect(), (Rect{-1920, 0, 1920, 1080}));

  window.SetStyle(WindowStyle::Framed);
  window.SetTopmost(false);
  window.SetClientSize(640, 360);
  EXPECT_EQ(window.ClientRect(), (Rect{-1920, 0, 640, 360}));  // keeps its position
  // Counts the two SetStyle calls; the topmost and rectangle changes are not included.
  EXPECT_EQ(window.StyleChanges(), 2);
}

TEST(Window, MonitorUnderTheWindowOrThePrimary) {
  HeadlessWindow window(1280, 720);
  Rect monitor;
  ASSERT_TRUE(window.GetMonitorRect(monitor));
  EXPECT_EQ(monitor, (Rect{0, 0, 1920, 1080}));

  // The second argument is the index of the monitor under the window, so 1 selects the rectangle
  // that starts at x 1920.
  window.SetMonitors({Rect{0, 0, 1920, 1080}, Rect{1920, -200, 2560, 1080}}, 1);
  ASSERT_TRUE(window.GetMonitorRect(monitor));
  EXPECT_EQ(monitor, (Rect{1920, -200, 2560, 1080}));

  window.SetMonitors({Rect{0, 0, 1024, 768}}, -1);  // off every monitor: the primary
  ASSERT_TRUE(window.GetMonitorRect(monitor));
  EXPECT_EQ(monitor.width, 1024);

  // With an empty list there is no primary to fall back on, so the call reports failure.
  window.SetMonitors({}, -1);
  EXPECT_FALSE(window.GetMonitorRect(monitor));
}

TEST(Window, ForegroundOnSameMonitor) {
  HeadlessWindow window(1280, 720);
  window.SetMonitors({Rect{0, 0, 1920, 1080}, Rect{1920, 0, 1920, 1080}}, 0);
  EXPECT_TRUE(window.IsForegroundOnSameMonitor());  // the game is the foreground

  // An index of -1 means unknown. Only two known and different monitors give false; any doubt
  // counts as the same monitor.
  struct Case {
    int windowMonitor;
    int otherMonitor;
    bool expected;
  };
  const Case cases[] = {
      {0, 1, false},  // another monitor: stays full screen
      {0, 0, true},   // the same monitor
      {0, -1, true},  // the other window's monitor unknown
      {-1, 1, true},  // the game's monitor unknown
  };
  for (const auto& c : cases) {
    window.SetMonitors({Rect{0, 0, 1920, 1080}, Rect{1920, 0, 1920, 1080}}, c.windowMonitor);
    // Each call posts a WM_ACTIVATE even if the window is already inactive, which the count at the
    // end relies on.
    window.SetActive(false, c.otherMonitor);
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(window.IsForegroundOnSameMonitor(), c.expected) << c.windowMonitor << " " << c.otherMonitor;
  }
  window.SetActive(true);
  EXPECT_TRUE(window.IsForegroundOnSameMonitor());

  // Each activation change posted its message.
  Msg message;
  int inactive = 0;
  int active = 0;
  while (window.PeekMessage(message)) {
    // Anything but an activation ends the test here, so this also shows that SetMonitors posts no
    // message.
    ASSERT_EQ(message.message, WM_ACTIVATE);
    (message.wParam == WA_INACTIVE ? inactive : active)++;
  }
  // Four cases each deactivated the window once, and the single SetActive(true) after the loop
  // gives the one activation.
  EXPECT_EQ(inactive, 4);
  EXPECT_EQ(active, 1);
}

TEST(Window, FocusIsSetByTests) {
  HeadlessWindow window(1280, 720);
  EXPECT_TRUE(window.HasFocus());
  EXPECT_TRUE(window.IsActive());
  window.SetFocus(false);
  EXPECT_FALSE(window.HasFocus());
}

}  // namespace
}  // namespace window_test
