// Full-screen toggling and device loss as the window procedure and the frame loop drive them.
#include <gtest/gtest.h>

#include "tests/platform/shell/ShellFixture.h"

namespace shelltest {
namespace {

using compat::win32::Msg;
using compat::win32::Rect;
using compat::win32::WindowStyle;

// Posts window messages to a running shell and checks the result after whole frames. A message is
// handled in the frame that follows it and only records a request, and the toggle comes at the
// start of the frame after that, so most tests run two frames per key press. A lost device holds
// the request back until an activation or a repaint arrives.
class FullScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    Start();
    Frame();
    ASSERT_TRUE(ConfigIsFullScreen()) << "the game starts full screen";
  }
  void Post(uint32_t message, uintptr_t wParam = 0) { Window().PostMessage(Msg{message, wParam, 0}); }
  // Enter pressed together with Alt arrives as a system key message, not as an ordinary key press.
  void AltEnter() { Post(compat::win32::WM_SYSKEYDOWN, compat::win32::VK_RETURN); }
  // Whether the last frame's message set the Enter hold-off; clears it for the next one.
  static bool TakeHold() {
    // The input object is shared by the whole process, so a flag left set would still be there at
    // the next check.
    bool held = CWin32Input::Instance().EnterHoldOff();
    CWin32Input::Instance().SetEnterHoldOff(false);
    return held;
  }
};

TEST_F(FullScreenTest, AltEnterTogglesAtTheStartOfTheNextFrame) {
  AltEnter();
  Frame();
  EXPECT_TRUE(TakeHold());
  EXPECT_TRUE(ConfigIsFullScreen()) << "the message only asks";
  Frame();
  EXPECT_FALSE(ConfigIsFullScreen());
  EXPECT_EQ(Window().Style(), WindowStyle::Framed);
  EXPECT_EQ(Window().ClientRect().width, 1280);
  EXPECT_EQ(Window().ClientRect().height, 720);
  EXPECT_EQ(device_.Parameters().backBufferWidth, 1280u);

  // Back to full screen on a wide monitor: the back buffer takes the monitor's shape.
  Window().SetMonitors({Rect{0, 0, 2560, 1080}}, 0);
  AltEnter();
  Frame();
  Frame();
  EXPECT_TRUE(ConfigIsFullScreen());
  EXPECT_EQ(Window().Style(), WindowStyle::Borderless);
  EXPECT_FALSE(Window().IsTopmost());
  EXPECT_EQ(Window().ClientRect(), (Rect{0, 0, 2560, 1080}));
  // The height stays at 720 and the width follows the monitor: 720 * 2560 / 1080, cut to 1706.
  EXPECT_EQ(device_.Parameters().backBufferWidth, 1706u);
  EXPECT_EQ(device_.Parameters().backBufferHeight, 720u);
  EXPECT_EQ(shell_.States().fullScreen, DisplayStates::kNoRequest);
}

TEST_F(FullScreenTest, ASmallMonitorReturnsToTheSmallWindow) {
  // The new monitor is not measured yet. That happens on the way into full screen, so the first
  // toggle to a window still uses the old choice.
  Window().SetMonitors({Rect{0, 0, 1024, 768}}, 0);
  AltEnter();
  Frame();
  Frame();  // windowed, but the choice was made on the big monitor
  AltEnter();
  Frame();
  Frame();  // full screen on the small monitor: measuring it picks the small window
  // The monitor is narrower in shape than the picture, so the height grows: 1280 * 768 / 1024 =
  // 960.
  EXPECT_EQ(device_.Parameters().backBufferHeight, 960u);
  AltEnter();
  Frame();
  Frame();
  EXPECT_EQ(Window().ClientRect().width, 640);
  EXPECT_EQ(Window().ClientRect().height, 360);
}

TEST_F(FullScreenTest, AltEnterWaitsForActivationWhileTheDeviceIsLost) {
  device_.LoseDevice();
  Frame();
  EXPECT_EQ(shell_.States().device, DisplayStates::kLost);
  AltEnter();
  // Counted after the loss, so that only resets made from here on show up.
  int resets = device_.Count().resets;
  for (int frame = 0; frame < 4; ++frame) Frame();
  EXPECT_TRUE(ConfigIsFullScreen());
  EXPECT_EQ(device_.Count().resets, resets);

  Window().SetActive(true);  // posts WM_ACTIVATE
  // One frame is enough here, because the activation makes the waiting request due at once. The
  // toggle resets the device itself, so a single reset serves both.
  Frame();
  EXPECT_FALSE(ConfigIsFullScreen());
  EXPECT_EQ(device_.Count().resets, resets + 1);
  EXPECT_FALSE(device_.IsLost());
  EXPECT_EQ(shell_.States().device, DisplayStates::kUsable);
}

TEST_F(FullScreenTest, ALostDeviceIsResetAfterARepaint) {
  device_.LoseDevice();
  Frame();
  int resets = device_.Count().resets;
  Post(compat::win32::WM_PAINT);
  Frame();
  EXPECT_EQ(device_.Count().resets, resets + 1);
  EXPECT_TRUE(ConfigIsFullScreen()) << "a reset alone does not toggle";
  EXPECT_FALSE(device_.IsLost());
}

TEST_F(FullScreenTest, AFailedResetClearsBothStatesAndTheLossComesBack) {
  device_.LoseDevice();
  Frame();
  // Only the first reset fails. Both states are cleared by the attempt, then the present in the
  // same frame reports the loss again, and the second repaint leads to a reset that works.
  device_.SetFaults(NullDevice::Faults{.failedResets = 1});
  Post(compat::win32::WM_PAINT);
  Frame();
  EXPECT_EQ(shell_.States().device, DisplayStates::kLost) << "the frame's own present found it lost again";
  Post(compat::win32::WM_PAINT);
  Frame();
  EXPECT_FALSE(device_.IsLost());
}

// The window is on monitor 0, and foregroundMonitor says where the window that takes over the
// activation is.
struct ActivationCase {
  const char* name;
  int foregroundMonitor;  // -1 unknown
  bool leavesFullScreen;
};

void PrintTo(const ActivationCase& c, std::ostream* out) { *out << c.name; }

class ActivationTest : public FullScreenTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, LosingTheActivationLeavesFullScreenOnlyForTheSameMonitor) {
  Window().SetMonitors({Rect{0, 0, 1920, 1080}, Rect{1920, 0, 1920, 1080}}, 0);
  // An unknown monitor is treated like the same one, so full screen is left in that case too.
  Window().SetActive(false, GetParam().foregroundMonitor);
  Frame();
  Frame();
  EXPECT_EQ(!ConfigIsFullScreen(), GetParam().leavesFullScreen);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Monitors, ActivationTest,
                         ::testing::Values(ActivationCase{"SameMonitor", 0, true},
                                           ActivationCase{"OtherMonitor", 1, false},
                                           ActivationCase{"UnknownMonitor", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenTest, AMaximiseAsksForTheToggle) {
  Post(compat::win32::WM_SIZE, compat::win32::SIZE_MAXIMIZED);
  Frame();
  // Maximising sets the Enter hold-off just as Alt+Enter does.
  EXPECT_TRUE(TakeHold());
  Frame();
  EXPECT_FALSE(ConfigIsFullScreen());
  Post(compat::win32::WM_SIZE, compat::win32::SIZE_RESTORED);
  Frame();
  // The second frame gives a request, had there been one, the time to take effect.
  Frame();
  EXPECT_FALSE(ConfigIsFullScreen()) << "other sizes are the window's own business";
}

TEST_F(FullScreenTest, OtherSystemKeysDoNotToggle) {
  // Any system key other than Enter will do here. It must neither toggle nor set the hold-off.
  Post(compat::win32::WM_SYSKEYDOWN, 0x73);
  Frame();
  Frame();
  EXPECT_TRUE(ConfigIsFullScreen());
  EXPECT_FALSE(TakeHold());
}

}  // namespace
}  // namespace shelltest
