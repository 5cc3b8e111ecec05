// HeadlessGame: the whole game run headless on a folder of data, a frame at a time on a virtual clock, with scripted input and read-backs after any frame.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compat/Clock.h"
#include "compat/win32/HeadlessWindow.h"
#include "compat/win32/Messages.h"
#include "platform/shell/LocalSteamClient.h"
#include "platform/shell/NullDevice.h"
#include "platform/shell/WaitUntilStopped.h"
#include "tests/support/LogRecorder.h"

class Global;
class Shell;
struct SaveData;

namespace hgtest {

struct HeadlessOptions {
  // The game folder (holding res/...); empty: the sample data mkres builds.
  std::filesystem::path dataFolder;
  // Where the platform client keeps cloud files; empty: a fresh temporary folder.
  std::filesystem::path cloudFolder;
  bool failSteamInit = false;
  std::string language = "english";
  std::map<std::string, int32_t> stats;
  NullDevice::Faults deviceFaults;
  uint32_t clockStart = 1000;
  uint32_t stopTimeLimit = kStopTimeLimit;
};

// The request fields and scene of one layer.
struct LayerState {
  int currentSceneId = 0;
  int requestedSceneId = 0;
  int requestInt = 0;
  std::string requestText;
  bool hasScene = false;
};

class HeadlessGame {
 public:
  // Run before each frame with the number of frames run so far, to press keys,
  // move pads or post window messages for that frame.
  using InputScript = std::function<void(HeadlessGame& game, uint64_t frame)>;

  explicit HeadlessGame(HeadlessOptions options = {});
  // Shuts a running game down, then gives back the clock, log sinks, game folder and backend.
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // The game's start-up; false when it ended the program instead.
  bool Start();
  // One frame, after workMs of virtual time pass as the frame's own work.
  // False when the loop ends (the game is then shut down).
  bool Frame(uint32_t workMs = 0);
  // Up to count frames; the number run.
  int Frames(int count, uint32_t workMs = 0);
  void Shutdown();
  bool Running() const { return running_; }
  uint64_t FramesRun() const { return framesRun_; }

  void SetInputScript(InputScript script) { script_ = std::move(script); }
  // Window messages: taken one per frame, in order.
  void Post(const compat::win32::Msg& message);
  void PressAltEnter();
  // Asks the window to close, as its close button does.
  void Close();

  // Read-backs.
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  size_t LogCount(std::string_view fragment) const { return log_.Count(fragment); }
  LogRecorder& Log() { return log_; }
  std::array<LayerState, 6> Layers() const;
  // The save block in play; null while the game state does not exist.
  const SaveData* SaveBlock() const;

  Global* State() const;
  Shell* GameShell() const;
  compat::win32::HeadlessWindow* Window() const;
  compat::VirtualClock& Clock() { return clock_; }
  LocalSteamClient& Steam() { return steam_; }
  NullDevice& Device() { return device_; }
  const std::filesystem::path& CloudFolder() const { return cloudFolder_; }

 private:
  HeadlessOptions options_;
  compat::VirtualClock clock_;
  LogRecorder log_;
  LocalSteamClient steam_;
  NullDevice device_;
  std::filesystem::path previousRoot_;
  std::filesystem::path cloudFolder_;
  bool ownCloudFolder_ = false;
  InputScript script_;
  bool running_ = false;
  uint64_t framesRun_ = 0;
};

}  // namespace hgtest
