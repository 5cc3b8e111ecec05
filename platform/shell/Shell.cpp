// The application shell.
#include "platform/shell/Shell.h"

#include <ctime>

#include "compat/Clock.h"
#include "compat/Log.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/MessageBox.h"
#include "compat/win32/Random.h"
#include "compat/win32/TimerPeriod.h"
#include "compat/win32/Window.h"
#include "foundation/Core.h"
#include "foundation/Logger.h"
#include "platform/config/CWin32Config.h"
#include "platform/input/CWin32Input.h"
#include "platform/shell/FrameLimiter.h"
#include "platform/shell/PlatformServices.h"
#include "platform/shell/ShellDevice.h"
#include "platform/shell/ShellHooks.h"
#include "platform/shell/WorkingDirectory.h"

namespace {

using compat::win32::Msg;

// Carries the program from start-up through its frames to shutdown, with stage_ deciding which
// parts of the teardown apply. StartUp must succeed before RunFrame, which takes a window message,
// acts on a due display request, updates the game and draws. Window messages and a lost device do
// not reset anything on the spot: they leave their mark in states_, and RunFrame calls ResetDevice
// when an action falls due. The settings record made in CreateDevice serves the input and the
// reset code until ShutdownApplication deletes it.
Shell* g_shell = nullptr;

// The platform client's warnings are not wanted.
void IgnoreWarning(int, const char*) {}

// The logger is a function static, so the pointer given to SetProcessLogger stays valid after the
// shell is gone.
ruk::Logger& DebuggerLogger() {
  static ruk::LoggerVS logger;
  return logger;
}

constexpr DeviceKind kDeviceKinds[] = {
    DeviceKind::HardwareWithHardwareVertices,
    DeviceKind::HardwareWithSoftwareVertices,
    DeviceKind::ReferenceWithSoftwareVertices,
};

}  // namespace

Shell::Shell(ShellDevice& device, PlatformServices& platform, ShellHooks& hooks, ShellOptions options)
    : device_(device), platform_(platform), hooks_(hooks), options_(options) {
  g_shell = this;
}

Shell::~Shell() {
  // A shell built later takes over g_shell, so an earlier one must not clear it when it goes.
  if (g_shell == this) g_shell = nullptr;
}

Shell* Shell::Current() { return g_shell; }

int Shell::FrameRate() {
  int fps = ConfigFrameRate();
  return fps > 0 ? fps : 60;
}

bool Shell::StartUp() {
  if (!compat::steam::SteamAPI_Init()) {
    // Ended makes a later Shutdown return at once.
    stage_ = Stage::Ended;
    return false;
  }
  stage_ = Stage::Steam;
  compat::steam::SteamClient()->SetWarningMessageHook(&IgnoreWarning);
  compat::steam::SteamUtils()->SetOverlayNotificationPosition(compat::steam::k_EPositionTopRight);

  if (options_.enterExecutableFolder) SetWorkingDirectory();
  window_ = compat::win32::Window::Create(compat::win32::Window::kTitle, kScreenWidth, kScreenHeight);
  stage_ = Stage::Window;
  if (!CreateDevice()) {
    // Nothing can be drawn without a device: the program ends in order.
    compat::LogLine("no display device; the game ends");
    // The stage is still Window here, so the game, sound and network steps are skipped, while the
    // device, the window and Steam are still let go.
    Shutdown();
    return false;
  }
  stage_ = Stage::Device;

  platform_.FillMovieContext(*window_, device_);
  InitApplication();
  stage_ = Stage::Application;

  // Each successful timeBeginPeriod needs a matching timeEndPeriod, so the result is kept for
  // shutdown.
  timerPeriodBegun_ = compat::timeBeginPeriod(1) == compat::kTimerNoError;
  lastFrameTime_ = compat::timeGetTime();
  hooks_.CreateAchievementWriter();
  ruk::SetProcessLogger(options_.processLogger != nullptr ? options_.processLogger : &DebuggerLogger());
  hooks_.InitNetwork();
  hooks_.CreateRemoteStorage();
  stage_ = Stage::Running;
  return true;
}

bool Shell::CreateDevice() {
  if (!device_.CreateDirect3D()) {
    compat::LogLine("Direct3D cannot be created");
    return false;
  }
  DisplayMode mode;
  // A failed read is reported but does not stop start-up, which goes on with the format mode
  // holds, 0 by default.
  if (!device_.GetDisplayMode(mode)) compat::win32::MessageBox("ディスプレイモード取得失敗");
  CreateConfig();
  // The input reads the record's pad layout for as long as the record lives.
  CWin32Input::Instance().SetPadLayoutFlag(&GetConfig()->padLayout);

  PresentParameters parameters;
  parameters.backBufferFormat = mode.format;
  bool created = false;
  for (DeviceKind kind : kDeviceKinds) {
    if (device_.CreateDevice(kind, *window_, parameters)) {
      created = true;
      break;
    }
  }
  if (!created) {
    compat::win32::MessageBox("D3DDeviceが作れません");
    return false;
  }
  device_.SetDefaultRenderStates();
  controllerPresent_ = CWin32Input::Instance().InitPad(window_->NativeHandle()) == 0;
  return true;
}

// Each step leans on earlier ones: the debug print ring belongs to the font, so CreateFont comes
// before SetDebugPrint. InitGame runs last, once the window and device have their starting mode.
void Shell::InitApplication() {
  platform_.CreateGraphics(device_);
  platform_.CreateFont(device_);
  hooks_.CreateDebugSystem();
  soundRunning_ = platform_.StartSound();
  if (!soundRunning_) compat::LogLine("no sound system; the game runs silent");
  compat::srand(static_cast<uint32_t>(std::time(nullptr)));

  // What the window changes print goes to the debug print ring.
  bool printWasOn = platform_.SetDebugPrint(true);
  if (ConfigWindowChoice() == 1) window_->SetClientSize(kScreenWidth, kScreenHeight);
  if (ConfigIsFullScreen()) {
    // The device was created with the 1280 by 720 default, so full screen needs a reset to the
    // configured back-buffer size. Clearing the states afterwards drops requests this change may
    // have raised.
    ResetDevice();
    states_.Clear();
  }
  platform_.SetDebugPrint(printWasOn);

  hooks_.InitGame();
}

bool Shell::RunFrame() {
  states_.PromoteAtFrameStart();
  Msg message;
  // At most one message is handled per frame; a frame without one leaves lastMessage_ as it was.
  if (window_->PeekMessage(message)) {
    lastMessage_ = message.message;
    WindowProc(message);
  }
  switch (states_.TakeDueAction()) {
    case DisplayStates::Action::ToggleFullScreen:
      // The setting is flipped first because ResetDevice reads it to choose the window style and
      // size.
      ConfigToggleFullScreen();
      ResetDevice();
      break;
    case DisplayStates::Action::ResetDevice:
      ResetDevice();
      break;
    case DisplayStates::Action::None:
      break;
  }

  hooks_.UpdateRemoteStorage();
  compat::steam::SteamAPI_RunCallbacks();
  hooks_.PollNetwork();
  hooks_.ReapStatsSession();

  // A save job holds the scenes: they are drawn but not updated until it completes.
  if (!hooks_.IsSaveJobBusy()) {
    hooks_.UpdateScenes();
  } else {
    // This takes the place of the update, so the scenes move again in the next frame at the
    // earliest.
    hooks_.CompleteSaveJob();
  }

  // When no scene can begin, all of DrawFrame is skipped, music streaming and the achievement
  // flush included, but the frame is still limited and counted.
  if (device_.BeginScene()) DrawFrame();

  LimitFrameRate(FrameRate(), lastFrameTime_);
  ++frames_;
  if (hooks_.ExitRequested()) return false;
  return lastMessage_ != compat::win32::WM_QUIT;
}

void Shell::DrawFrame() {
  ReloadFlaggedTextures();
  platform_.BeginFrame();
  hooks_.DrawScenes();
  platform_.PresentFrame();
  device_.EndScene();
  if (device_.Present() == PresentResult::DeviceLost) states_.OnDeviceLost();
  platform_.StreamMusic();
  hooks_.FlushAchievements();
}

// ResetDevice raises the flag and this clears it after the rebuild, so one reset costs one reload,
// done before the scenes draw.
void Shell::ReloadFlaggedTextures() {
  if (!ConfigTextureReload()) return;
  platform_.ReloadFlaggedTextures();
  ConfigClearTextureReload();
}

intptr_t Shell::WindowProc(const Msg& message) {
  using namespace compat::win32;
  switch (message.message) {
    case WM_DESTROY:
      window_->PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (message.wParam == SIZE_MAXIMIZED) {
        RestoreAndRequestToggle();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // The low word holds the activation state and the high word the minimised flag. A wParam of
      // 0x00010000 masks to 0, which is WA_INACTIVE.
      if ((message.wParam & 0xFFFF) == WA_INACTIVE) {
        // Leaving full screen for another window on the same monitor.
        if (ConfigIsFullScreen() && window_->IsForegroundOnSameMonitor()) {
          RestoreAndRequestToggle();
          return 0;
        }
      } else {
        states_.OnActivateOrPaint();
      }
      break;
    case WM_PAINT:
      states_.OnActivateOrPaint();
      break;
    case WM_SYSKEYDOWN:
      // Enter arrives as a system key when Alt is held. Returning 0 keeps it from the default
      // handling.
      if (message.wParam == VK_RETURN) {
        CWin32Input::Instance().SetEnterHoldOff(true);
        states_.RequestFullScreen();
        return 0;
      }
      break;
    default:
      break;
  }
  return window_->DefWindowProc(message);
}

void Shell::RestoreAndRequestToggle() {
  // The key bound to Enter reads as up until Enter is released, so the flip never also confirms a menu.
  CWin32Input::Instance().SetEnterHoldOff(true);
  window_->Restore();
  states_.RequestFullScreen();
}

// Acts at once instead of waiting for RunFrame, then clears the states so that a pending request
// does not reset the device again.
void Shell::ToggleFullscreen(bool flip) {
  if (flip) ConfigToggleFullScreen();
  ResetDevice();
  states_.Clear();
}

void Shell::ResetDevice() {
  using compat::win32::Rect;
  using compat::win32::WindowStyle;
  DisplayMode mode;
  if (!device_.GetDisplayMode(mode)) return;

  bool fullScreen = ConfigIsFullScreen();
  PresentParameters parameters;
  parameters.backBufferFormat = mode.format;
  if (fullScreen) {
    GetConfig()->MeasureMonitor(window_.get());
    window_->SetStyle(WindowStyle::Borderless);
    window_->SetTopmost(true);
    parameters.backBufferWidth = static_cast<uint32_t>(ConfigBackBufferWidth());
    parameters.backBufferHeight = static_cast<uint32_t>(ConfigBackBufferHeight());
  } else {
    window_->SetStyle(WindowStyle::Framed);
    window_->SetTopmost(false);
  }

  // Direct3D 9 refuses a reset while default-pool resources are still held, so they are released
  // first.
  platform_.ReleaseDeviceResources();
  // On failure the resources stay released and the reload flag is not raised; both wait for a
  // reset that succeeds.
  if (!device_.Reset(parameters)) {
    compat::LogLine("the device could not be reset; trying again after the next loss");
    return;
  }
  // A reset puts the render states back to Direct3D's own defaults, so the game's table is applied
  // again.
  device_.SetDefaultRenderStates();
  platform_.RecreateDeviceResources();
  ConfigSetTextureReload();
  platform_.MoviesFollowWindow();

  if (fullScreen) {
    window_->SetClientRect(Rect{ConfigMonitorX(), ConfigMonitorY(), ConfigMonitorWidth(), ConfigMonitorHeight()});
  } else if (ConfigWindowChoice() == 1) {
    window_->SetClientSize(kScreenWidth, kScreenHeight);
  } else {
    // Any window choice but 1 gives a 640 by 360 client area, while the back buffer keeps its 1280
    // by 720 default.
    window_->SetClientSize(kScreenWidth / 2, kScreenHeight / 2);
  }
  // Topmost lasts only for the switch, so even a full-screen window can be covered by others
  // afterwards.
  window_->SetTopmost(false);
  hooks_.DisplayChanged();
}

void Shell::Shutdown() {
  if (stage_ == Stage::None || stage_ == Stage::Ended) return;
  ShutdownApplication();
  hooks_.FinalizeGameNetwork();
  stage_ = Stage::Ended;
}

void Shell::ShutdownApplication() {
  if (stage_ == Stage::Running) {
    hooks_.DeleteRemoteStorage();
    hooks_.FinalizeNetwork();
    // RunFrame no longer pumps Steam callbacks or the network at this point, so the wait does both
    // itself.
    WaitUntilStopped(
        "the session network", [this] { return hooks_.IsNetworkStopped(); },
        [this] {
          compat::steam::SteamAPI_RunCallbacks();
          hooks_.PollNetwork();
        },
        options_.stopTimeLimit);
    hooks_.DeleteAchievementWriter();
  }
  // The input holds a pointer into the settings record, which must be dropped before the record is
  // deleted.
  CWin32Input::Instance().SetPadLayoutFlag(nullptr);
  DeleteConfig();
  if (stage_ == Stage::Application || stage_ == Stage::Running) {
    // The exact reverse of InitApplication: game, sound, debug system, font, graphics. Each goes
    // before what was made ahead of it.
    hooks_.DestroyGame();
    platform_.DestroySound();
    hooks_.DestroyDebugSystem();
    platform_.DestroyFont();
    platform_.DestroyGraphics();
    hooks_.FreeTexts();
  }
  // The device goes after the services that draw with it and before the window it was created on.
  device_.Release();
  window_.reset();  // the window class goes with its window
  if (timerPeriodBegun_) {
    compat::timeEndPeriod(1);
    timerPeriodBegun_ = false;
  }
  compat::steam::SteamAPI_Shutdown();
}
