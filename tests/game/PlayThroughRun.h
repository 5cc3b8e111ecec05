// PlayThroughRun: a mode played by keys on the sample data in a folder of the test's own: its runs, keys, pictures, cloud save and the checks every play-through ends with.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/steam/SteamApi.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "steam/FileMenuBase.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/SceneRecorder.h"
#include "tests/support/ScreenTexts.h"
#include "tests/support/StoredPicture.h"

namespace heroquestrun {

class PlayThroughRun : public HeroQuestRunTest {
 protected:
  static constexpr int kCancel = 'X';

  // The Steam storage and a game folder of the test's own, for the saves.
  PlayThroughRun() : root_(FreshFolder()) {
    std::filesystem::create_directories(root_ / "storage");
    hgtest::LinkSampleGameFolder(root_ / "game");
  }
  ~PlayThroughRun() override {
    EndRun();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    hgtest::CheckLeaksNow();
  }

  // A run of the game on the test's own Steam storage, so that a second run
  // finds what the first one saved. Drawn with OpenGL; only the frames the
  // test looks at paint their pixels. The texts on screen are scanned for
  // placeholders every scanPeriod frames, the scenes recorded from the start.
  void BeginRun(hgtest::HeadlessOptions options = {}, int scanPeriod = 1) {
    options.steam.storageRoot = (root_ / "storage").string();
    options.dataFolder = root_ / "game";
    options.renderer = compat::d3d9::RendererKind::OpenGL;
    options.skipPixels = true;
    game_ = std::make_unique<hgtest::HeadlessGame>(options);
    ASSERT_TRUE(game_->Start());
    recorder_ = std::make_unique<hgtest::SceneRecorder>(*game_->State()->seqManager);
    // Before each frame: the texts the last one laid out.
    game_->SetInputScript([this, scanPeriod](hgtest::HeadlessGame& game, uint64_t frame) {
      if (frame % static_cast<uint64_t>(scanPeriod) != 0) return;
      if (Global* global = game.State(); global != nullptr && global->fontDevice != nullptr) {
        watch_.Scan(*global->fontDevice, "screen " + std::to_string(game.Layers()[2].currentSceneId));
      }
    });
  }
  // Ends the run, keeping its log.
  void EndRun() {
    if (game_ == nullptr) return;
    for (std::string& line : game_->LogLines()) log_.push_back(std::move(line));
    recorder_.reset();
    game_.reset();
    ForgetLoadedMode();
  }

  // However far the run came: no placeholder on any screen it passed, and no
  // file missing in the log of any of its runs.
  void TearDown() override {
    EndRun();
    EXPECT_EQ(watch_.Seen(), std::vector<std::string>{}) << "no placeholder text on any screen";
    std::vector<std::string> missing;
    for (const std::string& line : log_) {
      if (line.find("cannot open") != std::string::npos || line.find("No such file") != std::string::npos ||
          line.find("refused path") != std::string::npos || line.find("missing") != std::string::npos) {
        missing.push_back(line);
      }
    }
    EXPECT_EQ(missing, std::vector<std::string>{}) << "no file is missing";
  }

  hgtest::HeadlessGame& Game() { return *game_; }

  // ---- keys ----
  void Tap(int key) {
    Game().Input().SetKey(key, true);
    Game().Frames(1);
    Game().Input().SetKey(key, false);
    Game().Frames(1);
  }
  // Frames with decide pressed every period frames (never when 0) and the
  // held keys down, until done holds.
  bool Press(const std::function<bool()>& done, int maxFrames, int period, const std::vector<int>& held = {}) {
    return RunPressing(Game(), done, maxFrames, period, held);
  }
  // Frames with the key pressed every period frames, until done holds.
  bool PressEvery(int key, int period, const std::function<bool()>& done, int maxFrames) {
    int frame = 0;
    const bool reached = Game().RunUntil(
        [&] {
          if (done()) return true;
          Game().Input().SetKey(key, ++frame % period == 0);
          return false;
        },
        maxFrames);
    Game().Input().SetKey(key, false);
    return reached;
  }
  bool Wait(const std::function<bool()>& done, int maxFrames) { return Game().RunUntil(done, maxFrames); }

  // ---- what the screens show ----
  int SceneOn(int layer) const { return HeroQuestRunTest::SceneOn(*game_, layer); }
  template <class Scene>
  Scene* SubScene() const {
    return SubSceneOf<Scene>(*game_);
  }
  // The scenes a layer was asked for since the run began, in order.
  std::vector<int> Asked(int layer) const { return ScenesAsked(*recorder_, layer); }

  // ---- pictures ----
  // The next frame painted.
  compat::image::Image Paint() {
    Game().SkipPixels(false);
    Game().Frames(2);
    compat::image::Image picture;
    EXPECT_TRUE(Game().PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    Game().SkipPixels(true);
    return picture;
  }
  // The next frame painted and compared with the stored picture.
  void Picture(const char* file) {
    SCOPED_TRACE(file);
    hgtest::ExpectNearStoredPicture(Paint(), file, 20000);
  }

  std::vector<uint8_t> CloudSave() const {
    std::vector<uint8_t> cloud(SaveData::kSize + 16);
    cloud.resize(static_cast<size_t>(compat::steam::SteamRemoteStorage()->FileRead(
        FileMenuBase::kCloudFileName, cloud.data(), static_cast<int32_t>(cloud.size()))));
    return cloud;
  }

  std::filesystem::path root_;
  std::unique_ptr<hgtest::HeadlessGame> game_;
  std::unique_ptr<hgtest::SceneRecorder> recorder_;
  hgtest::PlaceholderWatch watch_;
  std::vector<std::string> log_;

 private:
  static std::filesystem::path FreshFolder() {
    static std::atomic<int> serial{0};
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("hourglass-play-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
};

}  // namespace heroquestrun
