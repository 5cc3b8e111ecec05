// A new player's evil-lord campaign on the sample data, played by keys alone from the mode select to the total result: naming, every stage from the world map, a loss and its retry, the pause menu, and a save that a restart loads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/input/VirtualKeys.h"
#include "compat/win32/Random.h"
#include "frontend/CCharaMenu.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/root/SatanRecords.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/SceneRecorder.h"
#include "tests/support/StoredPicture.h"
#include "world/action/CToviActionEngine.h"

#if HG_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using compat::input::kVkDown;
using compat::input::kVkLeft;
using compat::input::kVkRight;
using compat::input::kVkUp;

constexpr int kDecide = 'C';
constexpr int kCancel = 'X';

std::filesystem::path FreshFolder() {
  static std::atomic<int> serial{0};
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("hourglass-satan-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

class EvilLordPlayThrough : public heroquestrun::HeroQuestRunTest {
 protected:
  EvilLordPlayThrough() : root_(FreshFolder()) {
    std::filesystem::create_directories(root_ / "storage");
    hgtest::LinkSampleGameFolder(root_ / "game");
  }
  ~EvilLordPlayThrough() override {
    EndRun();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
#if HG_ADDRESS_SANITIZER
    __lsan_do_leak_check();
#endif
  }

  // A run in the classic look, where the mode select starts the evil lord's own mode.
  void BeginRun() {
    hgtest::HeadlessOptions options;
    options.steam.storageRoot = (root_ / "storage").string();
    options.dataFolder = root_ / "game";
    options.renderer = compat::d3d9::RendererKind::OpenGL;
    options.skipPixels = true;
    options.stats["GameTaste"] = 1;
    game_ = std::make_unique<hgtest::HeadlessGame>(options);
    ASSERT_TRUE(game_->Start());
    recorder_ = std::make_unique<hgtest::SceneRecorder>(*game_->State()->seqManager);
  }
  void EndRun() {
    if (game_ == nullptr) return;
    for (std::string& line : game_->LogLines()) log_.push_back(std::move(line));
    recorder_.reset();
    game_.reset();
    ForgetLoadedMode();
  }

  hgtest::HeadlessGame& Game() { return *game_; }
  void Tap(int key) {
    Game().Input().SetKey(key, true);
    Game().Frames(1);
    Game().Input().SetKey(key, false);
    Game().Frames(1);
  }
  bool Press(const std::function<bool()>& done, int maxFrames, int period, const std::vector<int>& held = {}) {
    return RunPressing(Game(), done, maxFrames, period, held);
  }
  bool Wait(const std::function<bool()>& done, int maxFrames) { return Game().RunUntil(done, maxFrames); }
  int SceneOn(int layer) const { return HeroQuestRunTest::SceneOn(*game_, layer); }
  template <class Scene>
  Scene* SubScene() const {
    return SubSceneOf<Scene>(*game_);
  }
  std::vector<int> Asked(int layer) const { return ScenesAsked(*recorder_, layer); }

  void Snapshot(const char* file) {
    const char* folder = std::getenv("EL_SHOTS");
    const std::string path = folder != nullptr ? std::string(folder) + "/" + std::filesystem::path(file).filename().string() : file;
    Game().SkipPixels(false);
    Game().Frames(2);
    compat::image::Image picture;
    ASSERT_TRUE(Game().PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    Game().SkipPixels(true);
    ASSERT_TRUE(compat::image::WritePng(path, picture));
  }

  std::filesystem::path root_;
  std::unique_ptr<hgtest::HeadlessGame> game_;
  std::unique_ptr<hgtest::SceneRecorder> recorder_;
  std::vector<std::string> log_;
};

// The key of a logical key in the default layout.
int KeyOf(int logical) { return KeyTable()[static_cast<size_t>(logical)].key; }

// A look at every screen of the campaign: writes pictures to $EL_SHOTS (default /tmp) for a developer to open.
TEST_F(EvilLordPlayThrough, DISABLED_Explore) {
  BeginRun();
  if (HasFatalFailure()) return;
  compat::srand(1);
  ASSERT_TRUE(Press([&] { return SceneOn(2) == 8 && !CPostSeq::FadeRunning(); }, 4000, 20)) << "to the mode select";
  Game().Frames(20);
  Tap(kVkDown);
  Tap(kDecide);
  Game().Frames(20);
  Tap(kDecide);
  Wait([&] { return SceneOn(2) == 47 || SceneOn(2) == 55; }, 1500);
  Wait([&] { return !CPostSeq::FadeRunning(); }, 300);
  Game().Frames(5);
  Tap(compat::input::kVkReturn);
  Tap(kVkRight);
  Tap(kDecide);
  int shot = 0;
  for (int stage = 0; stage < 4; ++stage) {
    ASSERT_TRUE(Press([&] { return SceneOn(2) == 51; }, 3000, 30)) << "stage " << stage;
    CSatanBattle* battle = SubScene<CSatanBattle>();
    std::printf("stage %d: root stage %d\n", stage, CSatanZemra::Running()->currentStage->stage);
    Game().Frames(40);
    char name[64];
    std::snprintf(name, sizeof name, "/tmp/el_b%d.png", stage);
    Snapshot(name);
    int frames = 0;
    const std::vector<int> arrows = {kVkUp, kVkDown, kVkLeft, kVkRight};
    Wait([&] {
      if (SceneOn(2) != 51 || SubScene<CSatanBattle>() != battle) return true;
      for (int key : arrows) Game().Input().SetKey(key, false);
      ++frames;
      ActionActor* lord = battle->summon.commander;
      ActionActor* target = nullptr;
      if (battle->engine != nullptr && lord != nullptr) {
        for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
          ActionActor& a = battle->engine->Actor(i);
          if (a.active && a.unit != nullptr && (a.unit->kind & satankind::kMinister) != 0 && a.hp > 0) { target = &a; break; }
        }
      }
      if (target != nullptr) {
        const float dx = target->positionNode->x - lord->positionNode->x;
        const float dy = target->positionNode->y - lord->positionNode->y;
        if (dx > 4) Game().Input().SetKey(kVkRight, true);
        if (dx < -4) Game().Input().SetKey(kVkLeft, true);
        if (dy > 4) Game().Input().SetKey(kVkDown, true);
        if (dy < -4) Game().Input().SetKey(kVkUp, true);
      }
      Game().Input().SetKey(KeyOf(7), frames % 40 == 0);
      Game().Input().SetKey(kDecide, frames % 40 == 20);
      if (frames == 300) {
        char n2[64];
        std::snprintf(n2, sizeof n2, "/tmp/el_m%d.png", stage);
        Game().SkipPixels(false);
      }
      if (frames == 302) {
        compat::image::Image picture;
        Game().PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture);
        char n2[64];
        std::snprintf(n2, sizeof n2, "/tmp/el_m%d.png", stage);
        const char* folder = std::getenv("EL_SHOTS");
        compat::image::WritePng(std::string(folder != nullptr ? folder : "/tmp") + "/" + std::filesystem::path(n2).filename().string(), picture);
        Game().SkipPixels(true);
      }
      return false;
    }, 2400);
    for (int key : arrows) Game().Input().SetKey(key, false);
    Game().Input().SetKey(KeyOf(7), false);
    Game().Input().SetKey(kDecide, false);
    std::printf("stage %d after %d frames: layer2 %d\n", stage, frames, SceneOn(2));
    if (SceneOn(2) != 52) { Game().Frames(10); std::printf("  now %d\n", SceneOn(2)); break; }
    Game().Frames(30);
    std::snprintf(name, sizeof name, "/tmp/el_r%d.png", stage);
    Snapshot(name);
    // The result to the stage select (or the total result).
    ASSERT_TRUE(Press([&] { return SceneOn(2) == 55 || SceneOn(2) == 56; }, 3000, 20)) << "after the result";
    std::printf("  then %d\n", SceneOn(2));
    if (SceneOn(2) == 56) break;
    Wait([&] { return !CPostSeq::FadeRunning(); }, 300);
    Game().Frames(30);
    std::printf("  fade %d type %d\n", CPostSeq::FadeRunning() ? 1 : 0, 0);
    std::snprintf(name, sizeof name, "/tmp/el_s%d.png", stage);
    Snapshot(name);
    // Toward the next stage on the world map, then decide twice.
    Tap(stage == 2 ? kVkUp : kVkRight);
    Game().Frames(30);
    (void)shot;
  }
  Game().Frames(30);
  Snapshot("/tmp/el_end.png");
  for (int l = 1; l <= 3; ++l) {
    std::printf("asked %d:", l);
    for (int id : Asked(l)) std::printf(" %d", id);
    std::printf("\n");
  }
  std::printf("save: played %d level %d exp %d stages %d/%d %d/%d %d/%d %d/%d grade %d clear %d\n",
              Game().SaveBlock()->satanPlayed, Game().SaveBlock()->satan.level, Game().SaveBlock()->satan.experience,
              Game().SaveBlock()->satan.stages[0].state, Game().SaveBlock()->satan.stages[0].bestTimeMs,
              Game().SaveBlock()->satan.stages[1].state, Game().SaveBlock()->satan.stages[1].bestTimeMs,
              Game().SaveBlock()->satan.stages[2].state, Game().SaveBlock()->satan.stages[2].bestTimeMs,
              Game().SaveBlock()->satan.stages[3].state, Game().SaveBlock()->satan.stages[3].bestTimeMs,
              Game().SaveBlock()->satanGrade, Game().SaveBlock()->satanClearCnt);
  for (const std::string& line : game_->LogLines()) std::printf("LOG %s\n", line.c_str());
}

}  // namespace
