// The shell's orders of start-up, frame and shutdown, its failure endings and the save-job hold.
#include <gtest/gtest.h>

#include "compat/input/ScriptedInput.h"
#include "compat/win32/TimerPeriod.h"
#include "compat/win32/Window.h"
#include "tests/platform/shell/ShellFixture.h"

namespace shelltest {
namespace {

// Runs a whole shell through start-up, single frames and shutdown, and compares the names of the
// steps it takes, in order, with fixed lists. Frame() returns the steps of one frame and leaves in
// last_ whether the loop goes on, while steps_ gathers what start-up and shutdown do. Failure
// tests set a fault before StartUp and then check that what had been made is gone again. Time
// comes from clock_, so waits can be compared to the millisecond.
const Steps kStartUp = {
    "FillMovieContext",
    "CreateGraphics",
    "CreateFont",
    "CreateDebugSystem",
    "StartSound",
    "DebugPrintOn",
    // Full screen is the settings' default, so the device is reset into it at once.
    "ReleaseDeviceResources",
    "RecreateDeviceResources",
    "MoviesFollowWindow",
    "DisplayChanged",
    "DebugPrintOff",
    "InitGame",
    "CreateAchievementWriter",
    "InitNetwork",
    "CreateRemoteStorage",
};

// Two tests edit this list by position: index 3, UpdateScenes, is swapped for CompleteSaveJob, and
// a step is inserted at index 4, before BeginFrame. Adding or moving an early step means changing
// those indexes too.
const Steps kFrame = {
    "UpdateRemoteStorage", "PollNetwork", "ReapStatsSession", "UpdateScenes",
    "BeginFrame",          "DrawScenes",   "PresentFrame", "StreamMusic",     "FlushAchievements",
};

// FinalizeGameNetwork closes the list, and it is also the one step recorded when start-up fails
// for want of a device.
const Steps kShutdown = {
    "DeleteRemoteStorage", "FinalizeNetwork", "DeleteAchievementWriter", "DestroyGame",  "DestroySound",
    "DestroyDebugSystem",  "DestroyFont",     "DestroyGraphics",         "FreeTexts",    "FinalizeGameNetwork",
};

TEST_F(ShellTest, StartsUpFramesAndShutsDownInOrder) {
  ASSERT_TRUE(shell_.StartUp());
  EXPECT_EQ(steps_, kStartUp);
  EXPECT_TRUE(compat::steam::standin::IsRunning());
  EXPECT_NE(compat::steam::standin::WarningHook(), nullptr);
  EXPECT_EQ(compat::steam::standin::OverlayPosition(), compat::steam::k_EPositionTopRight);
  EXPECT_FALSE(shell_.ControllerPresent()) << "no controller is attached";
  EXPECT_EQ(shell_.CurrentStage(), Shell::Stage::Running);
  // The period of 1 is held for the whole run and given back by Shutdown, after which the list
  // must be empty.
  EXPECT_EQ(compat::ActiveTimerPeriods(), std::vector<uint32_t>{1});
  EXPECT_EQ(shell_.LastFrameTime(), 5000u);
  EXPECT_FALSE(shell_.SoundRunning());
  EXPECT_EQ(log_.Count(), 1u) << "one line tells that the game runs silent";

  // The first frame rebuilds the atlases the start-up reset flagged.
  Steps first = Frame();
  EXPECT_EQ(first.front(), "UpdateRemoteStorage");
  Steps withReload = kFrame;
  // The reload belongs after the scene update and before BeginFrame, and happens once: the next
  // frame matches kFrame without it.
  withReload.insert(withReload.begin() + 4, "ReloadFlaggedTextures");
  EXPECT_EQ(first, withReload);
  EXPECT_EQ(Frame(), kFrame);
  EXPECT_TRUE(last_);

  // Leaves only the shutdown's own steps to compare.
  steps_.clear();
  shell_.Shutdown();
  EXPECT_EQ(steps_, kShutdown);
  EXPECT_EQ(GetConfig(), nullptr);
  EXPECT_EQ(compat::win32::Window::Main(), nullptr);
  EXPECT_FALSE(compat::steam::standin::IsRunning());
  EXPECT_TRUE(compat::ActiveTimerPeriods().empty());
  EXPECT_EQ(shell_.CurrentStage(), Shell::Stage::Ended);
  steps_.clear();
  shell_.Shutdown();
  EXPECT_TRUE(steps_.empty()) << "shutdown runs once";
}

// Steam is checked before the window, the device and the settings exist, so a failure has no steps
// to undo and a later Shutdown adds none.
TEST_F(ShellTest, SteamFailureEndsBeforeAnythingIsMade) {
  FailSteam();
  EXPECT_FALSE(shell_.StartUp());
  EXPECT_TRUE(steps_.empty());
  EXPECT_EQ(shell_.Window(), nullptr);
  EXPECT_EQ(compat::win32::Window::Main(), nullptr);
  EXPECT_EQ(device_.Count().creations, 0);
  EXPECT_EQ(GetConfig(), nullptr);
  shell_.Shutdown();
  EXPECT_TRUE(steps_.empty()) << "nothing to shut down";
}

// One way to have no device, with the number of creations tried before giving up and a text that
// exactly one log line must hold.
struct DeviceFailure {
  const char* name;
  NullDevice::Faults faults;
  int attempts;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const DeviceFailure& failure, std::ostream* out) { *out << failure.name; }

class ShellDeviceFailureTest : public ShellTest, public ::testing::WithParamInterface<DeviceFailure> {};

// StartUp cleans up after itself here: window, Steam and settings are gone although the test never
// calls Shutdown.
TEST_P(ShellDeviceFailureTest, NoDeviceEndsTheProgramInOrder) {
  device_.SetFaults(GetParam().faults);
  EXPECT_FALSE(shell_.StartUp());
  EXPECT_EQ(steps_, (Steps{"FinalizeGameNetwork"}));
  EXPECT_EQ(device_.Count().creations, GetParam().attempts);
  EXPECT_EQ(compat::win32::Window::Main(), nullptr);
  EXPECT_FALSE(compat::steam::standin::IsRunning());
  EXPECT_EQ(GetConfig(), nullptr);
  EXPECT_EQ(shell_.CurrentStage(), Shell::Stage::Ended);
  size_t messages = 0;
  // The comparison adds 0 or 1, so this counts lines holding the text, not occurrences.
  for (const std::string& line : log_.Lines()) messages += line.find(GetParam().message) != std::string::npos;
  EXPECT_EQ(messages, 1u);
}

// Three failed creations use up every device kind, hence 3 attempts; without Direct3D no creation
// is tried at all, hence 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, ShellDeviceFailureTest,
    ::testing::Values(DeviceFailure{"ThreeKinds", NullDevice::Faults{.failedCreations = 3}, 3, "D3DDeviceが作れません"},
                      DeviceFailure{"NoDirect3D", NullDevice::Faults{.noDirect3D = true}, 0, "Direct3D cannot be created"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TheThirdDeviceKindIsTheLastTried) {
  // Failed creations count too: two failures and the success make 3.
  device_.SetFaults(NullDevice::Faults{.failedCreations = 2});
  ASSERT_TRUE(shell_.StartUp());
  EXPECT_EQ(device_.Count().creations, 3);
  EXPECT_EQ(device_.Kind(), DeviceKind::ReferenceWithSoftwareVertices);
}

TEST_F(ShellTest, UnreadableDisplayModeIsShownAndStartUpGoesOn) {
  device_.SetFaults(NullDevice::Faults{.noDisplayMode = true});
  ASSERT_TRUE(shell_.StartUp());
  size_t messages = 0;
  for (const std::string& line : log_.Lines()) messages += line.find("ディスプレイモード取得失敗") != std::string::npos;
  EXPECT_EQ(messages, 1u);
  // A reset needs the display mode too, so the full-screen reset was skipped.
  EXPECT_EQ(device_.Count().resets, 0);
}

TEST_F(ShellTest, ABusySaveJobHoldsTheUpdateButNotTheDrawing) {
  Start();
  // The first frame after start-up also reloads flagged textures, so it is run off before frames
  // are compared with kFrame.
  Frame();
  hooks_.saveBusy = true;
  Steps busy = Frame();
  Steps expected = kFrame;
  expected[3] = "CompleteSaveJob";
  EXPECT_EQ(busy, expected);
  hooks_.saveBusy = false;
  EXPECT_EQ(Frame(), kFrame);
}

TEST_F(ShellTest, AFailedBeginSceneSkipsAllDrawingButNotTheRest) {
  Start();
  Frame();
  // Only the next BeginScene fails. That frame stops after its first four steps, without
  // presenting, streaming music or flushing achievements, and the one after it is whole again.
  device_.SetFaults(NullDevice::Faults{.failedBeginScenes = 1});
  uint32_t before = clock_.Now();
  EXPECT_EQ(Frame(), (Steps{"UpdateRemoteStorage", "PollNetwork", "ReapStatsSession", "UpdateScenes"}));
  EXPECT_EQ(clock_.Now() - before, 16u) << "the limiter still runs";
  EXPECT_EQ(Frame(), kFrame);
}

TEST_F(ShellTest, AFrameThatTakesTheQuitMessageStillUpdatesAndDraws) {
  Start();
  Frame();
  // Closing spreads over three frames, as each takes one message: close, destroy, quit. Only the
  // third sets last_ to false.
  Window().PostMessage(compat::win32::Msg{compat::win32::WM_CLOSE, 0, 0});
  EXPECT_EQ(Frame(), kFrame);  // WM_CLOSE destroys the window
  EXPECT_TRUE(last_);
  EXPECT_EQ(Frame(), kFrame);  // WM_DESTROY posts the quit
  EXPECT_TRUE(last_);
  EXPECT_EQ(Frame(), kFrame);  // WM_QUIT: this frame runs whole, then the loop ends
  EXPECT_FALSE(last_);
  EXPECT_EQ(shell_.LastMessage(), compat::win32::WM_QUIT);
}

TEST_F(ShellTest, TheExitRequestEndsTheLoopAfterTheFrame) {
  Start();
  hooks_.exitRequested = true;
  Steps steps = Frame();
  EXPECT_FALSE(last_);
  // Only the last step is compared, since this first frame also carries the texture reload.
  EXPECT_EQ(steps.back(), "FlushAchievements");
}

TEST_F(ShellTest, ShutdownGivesUpOnANetworkThatNeverStops) {
  Start();
  hooks_.networkStops = false;
  uint32_t before = clock_.Now();
  shell_.Shutdown();
  // The wait ends exactly at the limit, and the remaining shutdown steps still run to the last
  // one.
  EXPECT_EQ(clock_.Now() - before, kStopTimeLimit);
  EXPECT_EQ(steps_.back(), "FinalizeGameNetwork");
  size_t polls = 0;
  for (const std::string& step : steps_) polls += step == "PollNetwork";
  EXPECT_EQ(polls, kStopTimeLimit / kStopPumpInterval) << "pumped every 10 ms";
  size_t lines = 0;
  for (const std::string& line : log_.Lines()) lines += line.find("did not stop") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

TEST_F(ShellTest, TheLimiterHoldsTheFrameRateOfTheSettings) {
  Start();
  const std::pair<int32_t, uint32_t> modes[] = {{0, 16}, {1, 19}};  // 60 fps, then the 50 Hz mode
  for (const auto& [mode, step] : modes) {
    GetConfig()->frameRateMode = mode;
    uint32_t before = clock_.Now();
    Frame();
    EXPECT_EQ(clock_.Now() - before, step) << "frame-rate mode " << mode;
    clock_.Advance(10);  // a frame that works 10 ms sleeps the rest
    // The 10 ms count towards the frame, so the limiter adds only 6 ms in mode 0 and 9 ms in mode
    // 1.
    before = clock_.Now();
    Frame();
    EXPECT_EQ(clock_.Now() - before, step - 10) << "frame-rate mode " << mode;
    // The time is taken after the sleep, so the next frame is measured from there.
    EXPECT_EQ(shell_.LastFrameTime(), clock_.Now());
  }
}

TEST_F(ShellTest, AnAttachedControllerIsOpenedAtStartUp) {
  // Must come before Start, which looks for the controller. It is detached again at the end
  // because the scripted input is shared and another test expects none.
  compat::input::Scripted().AttachController(true);
  Start();
  EXPECT_TRUE(shell_.ControllerPresent());
  shell_.Shutdown();
  compat::input::Scripted().AttachController(false);
}

}  // namespace
}  // namespace shelltest
