// SampleGameRun: the whole game started headless on the sample data for a benchmark, on a virtual clock and without a log.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "compat/Backend.h"
#include "compat/Clock.h"
#include "compat/Log.h"
#include "compat/d3d9/Direct3D9.h"
#include "compat/steam/SteamOptions.h"
#include "compat/win32/Path.h"
#include "foundation/Logger.h"
#include "game/Game.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tools/sample/SampleTree.h"

namespace bench {

// The sample data written to a fresh folder and the process set up to run
// the game on it headless; the limiter's sleeps pass on the virtual clock, so
// they cost no wall time. The game may be started and shut down on it again
// and again.
class SampleGameSetting {
 public:
  explicit SampleGameSetting(compat::d3d9::RendererKind renderer) {
    folder_ = std::filesystem::temp_directory_path() / ("hourglass-bench-" + std::to_string(::getpid()));
    hgtools::SampleTree tree;
    hgtools::BuildSampleTree(tree);
    tree.WriteTo(folder_);
    compat::OverrideHeadless(true);
    compat::UseClock(&clock_);
    compat::SetGameRoot(folder_);
    compat::SetLogSink([](std::string_view) {});
    compat::d3d9::ChooseRenderer(renderer);
    compat::steam::SteamOptions steam;
    steam.storageRoot = (folder_ / "steam").string();
    compat::steam::UseSteamOptions(steam);
  }
  ~SampleGameSetting() {
    compat::steam::UseSteamOptions(std::nullopt);
    compat::d3d9::ChooseRenderer(std::nullopt);
    compat::SetLogSink({});
    compat::SetGameRoot({});
    compat::UseClock(nullptr);
    compat::OverrideHeadless(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  SampleGameSetting(const SampleGameSetting&) = delete;
  SampleGameSetting& operator=(const SampleGameSetting&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // game::StartUp with the options of this setting.
  bool StartGame() {
    game::GameOptions options;
    options.shell.enterExecutableFolder = false;
    options.shell.processLogger = &quiet_;
    return game::StartUp(options);
  }

 private:
  ruk::Logger quiet_;  // drops the objects' log lines
  compat::VirtualClock clock_{1000};
  std::filesystem::path folder_;
};

// The game started on the sample data and run past its first frames.
class SampleGameRun {
 public:
  static constexpr int kWarmUpFrames = 120;

  explicit SampleGameRun(compat::d3d9::RendererKind renderer) : setting_(renderer) {
    started_ = setting_.StartGame();
    for (int frame = 0; started_ && frame < kWarmUpFrames; ++frame) game::RunFrame();
  }
  ~SampleGameRun() { game::Shutdown(); }
  SampleGameRun(const SampleGameRun&) = delete;
  SampleGameRun& operator=(const SampleGameRun&) = delete;

  bool Started() const { return started_; }
  // The front end's scenes leave layers 1 to 4, so a frame holds only the
  // work a benchmark drives by hand.
  void EmptySceneLayers() {
    CSeqManagerMeta& layers = *Global::Existing()->seqManager;
    for (int layer = 1; layer <= 4; ++layer) layers.Layer(layer).SetNextSeq(0, kSceneEmpty, "");
    game::RunFrame();
  }

 private:
  SampleGameSetting setting_;
  bool started_ = false;
};

}  // namespace bench
