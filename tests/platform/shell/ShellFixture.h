// A shell on recording collaborators: every step the shell asks of the game and the platform services is written down in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/Backend.h"
#include "compat/Clock.h"
#include "compat/win32/HeadlessWindow.h"
#include "compat/steam/SteamApi.h"
#include "platform/config/CWin32Config.h"
#include "platform/input/CWin32Input.h"
#include "platform/shell/NullDevice.h"
#include "platform/shell/PlatformServices.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellHooks.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace shelltest {

using Steps = std::vector<std::string>;

// Builds a shell whose game hooks and platform services only write down their names. Both
// recorders append to the same list, so a test sees the order of steps across the two interfaces.
// ShellTest replaces the process-wide clock, headless setting and Steam options, starts the shell
// on request, and restores them after shutting it down.
class RecordingHooks final : public ShellHooks {
 public:
  explicit RecordingHooks(Steps& steps) : steps_(steps) {}

  // Tests set these to steer the shell. With the defaults no save is running, no exit is asked for
  // and the network counts as stopped.
  bool saveBusy = false;
  bool exitRequested = false;
  bool networkStops = true;

  void CreateDebugSystem() override { Add("CreateDebugSystem"); }
  void InitGame() override { Add("InitGame"); }
  void CreateAchievementWriter() override { Add("CreateAchievementWriter"); }
  void InitNetwork() override { Add("InitNetwork"); }
  void CreateRemoteStorage() override { Add("CreateRemoteStorage"); }
  void UpdateRemoteStorage() override { Add("UpdateRemoteStorage"); }
  void PollNetwork() override { Add("PollNetwork"); }
  void ReapStatsSession() override { Add("ReapStatsSession"); }
  // The three questions answer from the fields and add no step, so repeated polling does not fill
  // the list.
  bool IsSaveJobBusy() override { return saveBusy; }
  void CompleteSaveJob() override { Add("CompleteSaveJob"); }
  void UpdateScenes() override { Add("UpdateScenes"); }
  void DrawScenes() override { Add("DrawScenes"); }
  void FlushAchievements() override { Add("FlushAchievements"); }
  bool ExitRequested() override { return exitRequested; }
  void DisplayChanged() override { Add("DisplayChanged"); }
  void DeleteRemoteStorage() override { Add("DeleteRemoteStorage"); }
  void FinalizeNetwork() override { Add("FinalizeNetwork"); }
  bool IsNetworkStopped() override { return networkStops; }
  void DeleteAchievementWriter() override { Add("DeleteAchievementWriter"); }
  void DestroyGame() override { Add("DestroyGame"); }
  void DestroyDebugSystem() override { Add("DestroyDebugSystem"); }
  void FreeTexts() override { Add("FreeTexts"); }
  void FinalizeGameNetwork() override { Add("FinalizeGameNetwork"); }

 private:
  void Add(const char* step) { steps_.emplace_back(step); }
  // Held by reference, because the list belongs to the fixture and is shared with the other
  // recorder.
  Steps& steps_;
};

// The platform half of the record. It does no real work, so the shell's order of calls can be
// checked without graphics or sound.
class RecordingPlatform final : public PlatformServices {
 public:
  explicit RecordingPlatform(Steps& steps) : steps_(steps) {}

  // The answer StartSound gives. By default the shell runs as if there were no sound.
  bool sound = false;

  void FillMovieContext(compat::win32::Window&, ShellDevice&) override { Add("FillMovieContext"); }
  void CreateGraphics(ShellDevice&) override { Add("CreateGraphics"); }
  void CreateFont(ShellDevice&) override { Add("CreateFont"); }
  bool StartSound() override {
    // The attempt is recorded whatever the answer, so a failed start shows up in the list too.
    Add("StartSound");
    return sound;
  }
  bool SetDebugPrint(bool on) override {
    // The step name carries the argument, so the list shows which way the switch went.
    Add(on ? "DebugPrintOn" : "DebugPrintOff");
    return false;
  }
  void ReleaseDeviceResources() override { Add("ReleaseDeviceResources"); }
  void RecreateDeviceResources() override { Add("RecreateDeviceResources"); }
  void MoviesFollowWindow() override { Add("MoviesFollowWindow"); }
  void ReloadFlaggedTextures() override { Add("ReloadFlaggedTextures"); }
  void BeginFrame() override { Add("BeginFrame"); }
  void PresentFrame() override { Add("PresentFrame"); }
  void StreamMusic() override { Add("StreamMusic"); }
  void DestroySound() override { Add("DestroySound"); }
  void DestroyFont() override { Add("DestroyFont"); }
  void DestroyGraphics() override { Add("DestroyGraphics"); }

 private:
  void Add(const char* step) { steps_.emplace_back(step); }
  Steps& steps_;
};

class ShellTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, the shell included. The replacements below are
  // therefore in place for StartUp, but not for the constructor of Shell.
  ShellTest() : clock_(5000), hooks_(steps_), platform_(steps_) {
    compat::OverrideHeadless(true);
    compat::UseClock(&clock_);
    compat::steam::SteamOptions steam;
    // Sends the Steam files to the scratch folder, so one test does not find what another stored.
    steam.storageRoot = storage_.Root().string();
    compat::steam::UseSteamOptions(steam);
    // The input object outlives each test, so a hold-off left by an earlier one is cleared here.
    CWin32Input::Instance().SetEnterHoldOff(false);
  }
  ~ShellTest() override {
    // The shell shuts down first, while the clock, options and recorders it uses are still in
    // place. The clock must be taken out before clock_ is destroyed.
    shell_.Shutdown();
    compat::steam::UseSteamOptions(std::nullopt);
    compat::UseClock(nullptr);
    compat::OverrideHeadless(std::nullopt);
  }
  void FailSteam() {
    // Starting from the current options keeps the storage folder and changes only the outcome of
    // the initialisation.
    compat::steam::SteamOptions steam = compat::steam::CurrentSteamOptions();
    steam.failInit = true;
    compat::steam::UseSteamOptions(steam);
  }

  // Needs a shell that has created its window. The headless override is what makes the cast
  // succeed.
  compat::win32::HeadlessWindow& Window() { return *dynamic_cast<compat::win32::HeadlessWindow*>(shell_.Window()); }
  // Starts and forgets the start-up steps.
  void Start() {
    // A failed ASSERT leaves only Start, and the calling test goes on.
    ASSERT_TRUE(shell_.StartUp());
    steps_.clear();
  }
  // The steps of the frame just run.
  Steps Frame() {
    // Clearing first limits the list to this frame. The answer of RunFrame is kept in last_ for
    // tests that check whether the shell wants to go on.
    steps_.clear();
    last_ = shell_.RunFrame();
    return steps_;
  }

  // Static, because it fills options_ while the fixture is still being built.
  static ShellOptions DefaultOptions() {
    ShellOptions options;
    options.enterExecutableFolder = false;
    return options;
  }

  compat::VirtualClock clock_;
  hgtools::LogCapture log_;
  hgtools::ScratchGameFolder storage_;  // the Steam stand-in's files
  Steps steps_;
  RecordingHooks hooks_;
  RecordingPlatform platform_;
  NullDevice device_;
  ShellOptions options_ = DefaultOptions();
  // Declared after the device, recorders and options it is given, so it is built after them and
  // destroyed before them.
  Shell shell_{device_, platform_, hooks_, options_};
  bool last_ = true;
};

}  // namespace shelltest
