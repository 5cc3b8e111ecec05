// HeadlessGame: the whole game run headless on a folder of data, a frame at a time on a virtual clock, with scripted input and read-backs after any frame.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/Clock.h"
#include "compat/win32/FileRead.h"
#include "compat/win32/HeadlessWindow.h"
#include "compat/win32/Messages.h"
#include "compat/d3d9/Direct3D9.h"
#include "compat/input/ScriptedInput.h"
#include "compat/steam/SteamOptions.h"
#include "platform/shell/D3D9Device.h"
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
  // The Steam stand-in's user, language and faults. An empty storage root
  // becomes a fresh temporary folder, removed afterwards.
  compat::steam::SteamOptions steam;
  // With an empty storage root: the fresh folder starts as a copy of the
  // sample Steam folder (accounts, friends, filled boards, a shared ghost),
  // which the game may then change. Play as account 1 to see its friends.
  bool sampleSteamData = false;
  // Integer stats stored for the user before the game starts ("GameTaste").
  std::map<std::string, int32_t> stats;
  // A save block stored as the user's cloud save before the game starts, so
  // the title loads it (e.g. SampleSave(SampleSaveKind::Returning)); empty: none.
  std::vector<uint8_t> cloudSave;
  // Pixels: the Direct3D 9 stand-in with a renderer, whose back buffer can be
  // read; none: a device without pixels, whose failures can be scripted.
  bool pixels = true;
  // The renderer of the pixels; none given: HOURGLASS_RENDERER's choice.
  std::optional<compat::d3d9::RendererKind> renderer;
  compat::d3d9::Faults pixelFaults;
  // The frames skip their pixels from the start (see SkipPixels).
  bool skipPixels = false;
  NullDevice::Faults deviceFaults;
  uint32_t clockStart = 1000;
  uint32_t stopTimeLimit = kStopTimeLimit;
  // How the file layer's overlapped reads complete. Frames run far faster than
  // real time here, so a worker thread would let a busy machine decide how many
  // frames a load takes; by default reads finish as they start.
  compat::OverlappedMode reads = compat::OverlappedMode::Synchronous;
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
  // Shuts a running game down, then gives back the clock, log sinks, game
  // folder, look and backend.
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
  // Runs frames until the condition holds, at most maxFrames; false when it
  // never did or the game ended.
  template <class Condition>
  bool RunUntil(Condition condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (condition()) return true;
      if (!Frame()) return false;
    }
    return condition();
  }
  // Holds the key for one frame and lets it go for the next.
  void PressKey(int key);
  void Shutdown();
  bool Running() const { return running_; }
  uint64_t FramesRun() const { return framesRun_; }

  void SetInputScript(InputScript script) { script_ = std::move(script); }
  // The keyboard, focus and controller the game reads (process-wide while headless).
  compat::input::ScriptedInput& Input() { return compat::input::Scripted(); }
  // Window messages: taken one per frame, in order.
  void Post(const compat::win32::Msg& message);
  void PressAltEnter();
  // Frames that skip their pixels still run and draw every scene, but the
  // renderer leaves the back buffer alone (pictures drawn into other targets
  // are still made): a long drawn run pays it only for the frames it reads
  // back. Applies to the device of the moment.
  void SkipPixels(bool skip);
  // Asks the window to close, as its close button does.
  void Close();

  // Read-backs.
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  size_t LogCount(std::string_view fragment) const { return log_.Count(fragment); }
  LogRecorder& Log() { return log_; }
  std::array<LayerState, 6> Layers() const;
  // The save block in play; null while the game state does not exist.
  const SaveData* SaveBlock() const;
  // The back buffer of the last presented frame as a PNG; false without pixels.
  bool SaveBackBufferPng(const std::string& path) const;

  Global* State() const;
  Shell* GameShell() const;
  compat::win32::HeadlessWindow* Window() const;
  compat::VirtualClock& Clock() { return clock_; }
  // The device the game draws with: the stand-in's or the one without pixels.
  ShellDevice& Device();
  NullDevice& ScriptedDevice() { return nullDevice_; }
  D3D9Device& PixelDevice() { return pixelDevice_; }
  // Where the Steam stand-in keeps each account's files.
  const std::filesystem::path& StorageRoot() const { return storageRoot_; }

 private:
  // Writes the stats and the cloud save into the user's storage before start-up.
  void PrepareStorage(compat::steam::SteamOptions steam);

  HeadlessOptions options_;
  compat::VirtualClock clock_;
  LogRecorder log_;
  NullDevice nullDevice_;
  D3D9Device pixelDevice_;
  std::filesystem::path previousRoot_;
  bool previousClassicLook_ = false;
  compat::OverlappedMode previousReads_ = compat::OverlappedMode::Worker;
  std::filesystem::path storageRoot_;
  bool ownStorageRoot_ = false;
  InputScript script_;
  bool running_ = false;
  uint64_t framesRun_ = 0;
};

}  // namespace hgtest
