// Shell: the application shell: start-up, one frame of the loop, shutdown, the window procedure and the device reset.
#pragma once

#include <cstdint>
#include <memory>

#include "compat/win32/Messages.h"
#include "platform/shell/DisplayStates.h"
#include "platform/shell/WaitUntilStopped.h"

namespace compat::win32 {
class Window;
}
namespace ruk {
class Logger;
}

class PlatformServices;
class ShellDevice;
class ShellHooks;

struct ShellOptions {
  // Whether start-up makes the executable's folder the working directory
  // (a test harness points the game folder at its data instead).
  bool enterExecutableFolder = true;
  // The process logger installed at start-up; null: the debugger-output logger.
  ruk::Logger* processLogger = nullptr;
  // How long each shutdown wait on another service may take.
  uint32_t stopTimeLimit = kStopTimeLimit;
};

class Shell {
 public:
  static constexpr const char* kWindowClass = "VirtualXBOX360";
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 720;

  // How far start-up got; shutdown undoes exactly that much.
  enum class Stage { None, Steam, Window, Device, Application, Running, Ended };

  // The collaborators are not owned and must outlive the shell.
  Shell(ShellDevice& device, PlatformServices& platform, ShellHooks& hooks, ShellOptions options = {});
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The shell while one exists.
  static Shell* Current();

  // Everything up to the first frame. False when the program must end: the
  // platform client could not start (nothing was made), or no device could be
  // made (what was made is already shut down again, in order).
  bool StartUp();
  // One frame; false when the loop ends (the exit request, or the quit
  // message taken in this frame, which still ran to its end).
  bool RunFrame();
  // The orderly end, then the game's network layer. Runs once; nothing when
  // start-up never began or ended the program itself.
  void Shutdown();

  // The window procedure: the shell's answer to one message.
  intptr_t WindowProc(const compat::win32::Msg& message);
  // Rebuilds the device for the current window mode (full screen or windowed).
  void ResetDevice();
  // With flip, turns the settings' full screen over; then resets the device
  // and clears both display states.
  void ToggleFullscreen(bool flip);

  Stage CurrentStage() const { return stage_; }
  compat::win32::Window* Window() const { return window_.get(); }
  DisplayStates& States() { return states_; }
  uint32_t LastFrameTime() const { return lastFrameTime_; }
  uint32_t LastMessage() const { return lastMessage_; }
  bool ControllerPresent() const { return controllerPresent_; }
  bool SoundRunning() const { return soundRunning_; }
  uint64_t Frames() const { return frames_; }
  // The frames per second the limiter holds: 50 in the 50 Hz mode, else 60.
  static int FrameRate();

 private:
  bool CreateDevice();
  void InitApplication();
  void ReloadFlaggedTextures();
  // A maximise, or losing the activation while full screen: the window is
  // restored and the full-screen flip asked for.
  void RestoreAndRequestToggle();
  void DrawFrame();
  void ShutdownApplication();

  ShellDevice& device_;
  PlatformServices& platform_;
  ShellHooks& hooks_;
  ShellOptions options_;

  Stage stage_ = Stage::None;
  std::unique_ptr<compat::win32::Window> window_;
  DisplayStates states_;
  uint32_t lastFrameTime_ = 0;
  uint32_t lastMessage_ = compat::win32::WM_NULL;
  bool controllerPresent_ = false;
  bool soundRunning_ = false;
  bool timerPeriodBegun_ = false;
  uint64_t frames_ = 0;
};
