// Whole runs of the game on the sample data: start-up, the first scenes, the frame loop, the save-job hold and shutdown.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "compat/audio/AudioEngine.h"
#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/Window.h"
#include "foundation/Heap.h"
#include "game/Game.h"
#include "game/GameHooks.h"
#include "net/SteamNet.h"
#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "platform/sound/CDirectShowMp3.h"
#include "platform/sound/CWin32Sound.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "steam/CSteamAchieveWrite.h"
#include "steam/LiveStrageData.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneRecorder.h"
#include "tools/writers/SaveBlockWriter.h"
#include "tools/writers/StreamBytes.h"

namespace {

using hgtest::HeadlessGame;
using hgtest::HeadlessOptions;
using hgtest::SceneCreation;

// The press-start title scene.
constexpr int kTitleScene = 6;

// A run on the device without pixels, whose calls can be counted and failed.
HeadlessOptions WithoutPixels() {
  HeadlessOptions options;
  options.pixels = false;
  return options;
}

TEST(GameRunTest, RunsSixHundredFramesAndShutsDownWithoutLeaks) {
  // The count is taken before the game exists and compared after the inner scope has destroyed it,
  // so blocks owned by the HeadlessGame object itself are not taken for leaks.
  uint32_t heapBlocks = ruk::GetHeap().Count();
  {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    // The clock is read after start-up, so time spent starting does not count. 600 frames of 16 ms
    // must then move it on by exactly 9600 ms.
    uint32_t started = game.Clock().Now();
    EXPECT_EQ(game.Frames(600), 600);
    ASSERT_TRUE(game.Running());
    EXPECT_EQ(game.Clock().Now() - started, 600u * 16u) << "an empty frame sleeps its whole 16 ms budget";
    EXPECT_EQ(game.SaveBlock()->playFrames, 600u);
    ASSERT_NE(game.PixelDevice().Get(), nullptr);
    EXPECT_EQ(game.PixelDevice().Get()->Stats().presents, 600u);
    game.Shutdown();

    // The game object is still alive here, so these checks hold Shutdown itself, not the
    // destructor, to clearing every instance listed.
    EXPECT_EQ(Global::Existing(), nullptr);
    EXPECT_EQ(CSteamAchieveWrite::Instance(), nullptr);
    EXPECT_EQ(LiveStrageData::Instance(), nullptr);
    EXPECT_EQ(GetConfig(), nullptr);
    EXPECT_EQ(compat::win32::Window::Main(), nullptr);
    EXPECT_EQ(game::CurrentShell(), nullptr);
    EXPECT_EQ(game.PixelDevice().Get(), nullptr);
    EXPECT_TRUE(SteamNet::Instance().IsStopped());
    EXPECT_FALSE(compat::steam::standin::IsRunning());
    EXPECT_EQ(game.LogCount("leak"), 0u);
  }
  EXPECT_EQ(ruk::GetHeap().Count(), heapBlocks);
}

TEST(GameRunTest, TheFirstFrameCreatesTheRequestedScenesInLayerOrder) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  // The index is the layer and the value the scene id asked for, so layer 0 wants scene 2 and
  // layer 5 wants scene 3.
  const int requested[] = {2, 10, 1, 1, 1, 3};
  auto layers = game.Layers();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(layers[i].requestedSceneId, requested[i]) << "layer " << i;

  // The recorder has to be attached between Start and the first frame. The requests are already
  // pending then, but the scenes are only created in that frame, and a later recorder would miss
  // them.
  hgtest::SceneRecorder recorder(*game.State()->seqManager);
  game.Frame();
  // Each entry starts with the layer and the scene id. The last value is false just for layers 2,
  // 3 and 4, which ask for scene 1.
  std::vector<SceneCreation> expected = {{0, 2, true},  {1, 10, true}, {2, 1, false},
                                         {3, 1, false}, {4, 1, false}, {5, 3, true}};
  EXPECT_EQ(recorder.Creations(), expected);
  EXPECT_EQ(game.LogCount("scene 10"), 0u);
  layers = game.Layers();
  // A served request moves its id into the current scene and falls back to 0, which stands for no
  // request. That is why the five further frames below create nothing.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(layers[i].currentSceneId, requested[i]);
    EXPECT_EQ(layers[i].requestedSceneId, 0);
  }
  recorder.Clear();
  game.Frames(5);
  EXPECT_TRUE(recorder.Creations().empty()) << "no request, no change";
}

TEST(GameRunTest, TheFrameThatTakesTheQuitMessageStillUpdatesAndDraws) {
  HeadlessGame game(WithoutPixels());
  ASSERT_TRUE(game.Start());
  game.Frame();
  // Both counters are read after one ordinary frame and compared as differences, so start-up work
  // does not matter. The frame that returns false is counted and presented too, which makes the
  // difference 3 and not 2.
  uint32_t counted = ProcessFrameCount();
  int presents = game.ScriptedDevice().Count().presents;
  game.Close();
  EXPECT_TRUE(game.Frame());   // the close destroys the window
  EXPECT_TRUE(game.Frame());   // its destruction posts the quit
  EXPECT_FALSE(game.Frame());  // the quit ends the loop after this frame
  EXPECT_FALSE(game.Running());
  EXPECT_EQ(ProcessFrameCount() - counted, 3u);
  EXPECT_EQ(game.ScriptedDevice().Count().presents - presents, 3);
}

// An audio driver that does not exist stands for a machine without a sound
// device: the box names the code and says what it means, and the game comes
// to the title without sound.
TEST(GameRunTest, WithoutASoundDeviceTheBoxSaysSoAndTheTitleComesSilent) {
  const char* kept = std::getenv("SDL_AUDIODRIVER");
  // The value is copied before setenv runs, because that call may invalidate the pointer from
  // getenv. Afterwards kept is only tested for null, which tells an unset variable from an empty
  // one.
  const std::string previousDriver = kept != nullptr ? kept : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  compat::audio::EngineConfig device;
  device.mode = compat::audio::OutputMode::Device;
  compat::audio::OverrideEngineConfig(device);
  HeadlessGame game(WithoutPixels());
  // The result is kept and asserted only after the override and the environment variable are put
  // back. A failing ASSERT leaves the test at once, and asserting here would let the bad driver
  // name reach later tests in the same process.
  const bool started = game.Start();
  compat::audio::OverrideEngineConfig(std::nullopt);
  if (kept != nullptr) {
    setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  ASSERT_TRUE(started);
  EXPECT_EQ(game.LogCount("ErrorCode:0x88960004"), 1u);
  EXPECT_EQ(game.LogCount("No sound device was found"), 1u);
  EXPECT_EQ(game.LogCount("The game runs without sound"), 1u);
  // Either no sound object exists or one exists that never became ready; both count as silent. The
  // null test comes first so that Ready is not called through a null pointer.
  EXPECT_TRUE(CWin32Sound::Current() == nullptr || !CWin32Sound::Current()->Ready()) << "no sound system runs";
  ASSERT_TRUE(game.RunUntil([&] { return game.Layers()[2].currentSceneId == kTitleScene; }, 3000))
      << "the boot runs on to the title";
}

TEST(GameRunTest, SteamFailureEndsWithoutAWindow) {
  HeadlessOptions options = WithoutPixels();
  options.steam.failInit = true;
  HeadlessGame game(options);
  EXPECT_FALSE(game.Start());
  EXPECT_EQ(compat::win32::Window::Main(), nullptr);
  // Zero creations shows more than a device cleaned up afterwards: none was ever made, so the
  // Steam failure ends the start before the graphics device is reached.
  EXPECT_EQ(game.ScriptedDevice().Count().creations, 0);
  EXPECT_EQ(Global::Existing(), nullptr);
  EXPECT_EQ(game::CurrentShell(), nullptr);
  // Asking for a frame after a failed start must return false, so a caller's frame loop ends at
  // once.
  EXPECT_FALSE(game.Frame());
}

TEST(GameRunTest, TheExecutableEndsWithCodeZeroWhenSteamFails) {
  // The path is relative to the working directory, so the test only finds the program when run
  // from a folder beside app. Run from elsewhere it is skipped, not failed.
  std::filesystem::path executable = std::filesystem::current_path() / ".." / "app" / "hourglass";
  if (!std::filesystem::exists(executable)) GTEST_SKIP() << "no executable at " << executable;
  // The variables are set inside the shell command, so they reach only the child process. The
  // redirection is needed because popen reads standard output alone, and the comparison below must
  // also see what goes to standard error.
  std::string command = "HOURGLASS_STEAM_FAIL_INIT=1 HOURGLASS_HEADLESS=1 " + executable.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose returns a wait status, not the exit code. WEXITSTATUS has a meaning only once WIFEXITED
  // has shown that the process ended by itself and not by a signal.
  int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(output, "SteamAPI_Init failed (injected fault)\n") << "nothing else was made";
}

TEST(GameRunTest, TheDisplayContextFollowsTheFullScreenToggle) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Frame();
  EXPECT_TRUE(CurrentGameContext().fullScreen);
  // A monitor wider than 16:9 is needed to get side bars at all. It is set while the game is full
  // screen, and the bars are measured after the switch to a window and back.
  game.Window()->SetMonitors({compat::win32::Rect{0, 0, 2560, 1080}}, 0);
  game.PressAltEnter();
  game.Frames(2);
  EXPECT_FALSE(CurrentGameContext().fullScreen);
  EXPECT_EQ(CurrentGameContext().letterboxX, 0.0f);
  game.PressAltEnter();
  game.Frames(2);
  EXPECT_TRUE(CurrentGameContext().fullScreen);
  // At a height of 720 the monitor is 720 * 2560 / 1080 = 1706.67 wide. The 1280 wide picture
  // leaves 426.67 over, which is 213.33 on each side.
  EXPECT_NEAR(CurrentGameContext().letterboxX, 213.33f, 0.01f);
}

// A save system whose job stays busy until the test says it is done.
class HoldingSaveSystem final : public SaveJobPort {
 public:
  SaveJobSpec& PreparedJob() override { return job; }
  // The job is accepted but nothing is carried out, so the spec's contents are never acted on and
  // the job stays busy until done is set from outside.
  bool SubmitPreparedJob() override { return true; }
  bool IsJobDone() const override { return done; }
  void ClearJobDone() override { done = false; }
  void ConvertText(const char*, char* destination, size_t size) override {
    // The terminator is written only when the buffer has room for it; with size 0 the destination
    // is left untouched.
    if (size > 0) destination[0] = '\0';
  }
  SaveJobSpec job;
  bool done = false;
};

TEST(GameRunTest, ABusySaveJobHoldsTheScenesButTheyAreStillDrawn) {
  HeadlessGame game(WithoutPixels());
  ASSERT_TRUE(game.Start());
  game.Frames(2);
  Global& global = *game.State();
  HoldingSaveSystem holding;
  global.SetSaveSystem(&holding);
  ASSERT_TRUE(global.save.StartSaveLoad());

  // Play time and presents are the two measures that separate updating from drawing: over the five
  // held frames the first must stand still while the second rises by 5.
  uint64_t played = game.SaveBlock()->playFrames;
  int presents = game.ScriptedDevice().Count().presents;
  game.Frames(5);
  EXPECT_EQ(game.SaveBlock()->playFrames, played) << "no scene update, no play time";
  EXPECT_EQ(game.ScriptedDevice().Count().presents - presents, 5);
  EXPECT_TRUE(global.IsSaveJobBusy());

  holding.done = true;
  game.Frame();  // the completing frame checks the header and still updates nothing
  EXPECT_FALSE(global.IsSaveJobBusy());
  EXPECT_EQ(global.SaveStatus(), kSaveEmpty);
  EXPECT_EQ(game.SaveBlock()->playFrames, played);
  game.Frame();
  EXPECT_EQ(game.SaveBlock()->playFrames, played + 1);
  // The game's own save system must be put back before the test ends. holding is declared after
  // game and so is destroyed first, and the game would otherwise shut down with a pointer to a
  // dead object.
  global.SetSaveSystem(&game::CurrentHooks()->SaveSystem());
}

// One case of the suite: which byte to damage, the save status expected after loading, and whether
// the block replaces the progress in play. As 0 marks an intact file, byte 0 itself cannot be a
// damage case.
struct StoredSave {
  const char* name;
  size_t damagedByte;  // 0: intact
  int status;
  bool becomesProgress;
};

// GoogleTest finds this overload through the type's namespace and prints the case by its name.
// Without it a failure would show the struct's raw bytes.
void PrintTo(const StoredSave& save, std::ostream* out) { *out << save.name; }

// A game folder of its own: the sample data linked in, a local save file written beside it.
class SaveLoadTest : public ::testing::TestWithParam<StoredSave> {
 protected:
  SaveLoadTest() {
    // The process id keeps test processes running side by side out of each other's folders. The
    // folder is cleared first because an earlier process with the same id may have left one
    // behind.
    folder_ = std::filesystem::temp_directory_path() / ("hourglass-saveload-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "SaveData");
    for (const auto& entry : std::filesystem::directory_iterator(hgtest::SampleDataFolder())) {
      // A game saved in a town of the shared folder leaves its save folder there.
      if (entry.path().filename() == "SaveData") continue;
      // The entries are linked one by one, not the folder as a whole, so that SaveData stays a
      // real directory here and saves do not land in the shared sample data.
      std::filesystem::create_directory_symlink(entry.path(), folder_ / entry.path().filename());
    }
  }
  // remove_all deletes symbolic links without following them, so the sample data they point to
  // survives.
  ~SaveLoadTest() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path SaveFile() const { return folder_ / "SaveData" / "YUSHAQX.BIN"; }
  std::vector<uint8_t> ReadSaveFile() const {
    std::ifstream in(SaveFile(), std::ios::binary);
    return hgtools::ReadStreamBytes(in);
  }

  std::filesystem::path folder_;
};

TEST_P(SaveLoadTest, OnlyABlockThatPassesItsCheckBecomesProgress) {
  std::vector<uint8_t> stored = hgtools::SealedSaveBlock([](SaveData& data) {
    std::snprintf(data.doriName, sizeof data.doriName, "Stored");
    data.playFrames = 123456;
  });
  // The damage is done after sealing, so the stored check no longer fits the contents. XOR with a
  // value other than zero always changes the byte.
  if (GetParam().damagedByte != 0) stored[GetParam().damagedByte] ^= 0x5A;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the game can open the file.
  std::ofstream(SaveFile(), std::ios::binary).write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
  HeadlessOptions options = WithoutPixels();
  options.dataFolder = folder_;
  HeadlessGame game(options);
  ASSERT_TRUE(game.Start());

  game.Frames(3);
  Global& global = *game.State();
  const std::string nameInPlay = game.SaveBlock()->doriName;  // the default name the game starts with
  // If the default name were already "Stored", the name checks below could not tell a loaded block
  // from a refused one.
  ASSERT_NE(nameInPlay, "Stored");
  ASSERT_TRUE(global.save.StartSaveLoad());
  game.Frame();

  EXPECT_FALSE(global.IsSaveJobBusy());
  EXPECT_EQ(global.SaveStatus(), GetParam().status);
  if (GetParam().becomesProgress) {
    EXPECT_STREQ(game.SaveBlock()->doriName, "Stored");
    EXPECT_EQ(game.LogCount("save block refused"), 0u);
  } else {
    EXPECT_EQ(std::string(game.SaveBlock()->doriName), nameInPlay) << "the progress in play is kept";
    // Three frames ran before the load. The frame that finishes the load adds no play time, so the
    // count is still 3 and not the stored 123456.
    EXPECT_EQ(game.SaveBlock()->playFrames, 3u);
    EXPECT_EQ(game.LogCount("save block refused"), 1u);
  }
  EXPECT_EQ(ReadSaveFile(), stored) << "loading never writes the stored file";
}

// The case names become the ends of the test names, so they must be unique and made of characters
// GoogleTest accepts there. Damage at byte 6 is reported as a wrong major version, damage at byte
// 100 as a bad checksum.
INSTANTIATE_TEST_SUITE_P(Saves, SaveLoadTest,
                         ::testing::Values(StoredSave{"Intact", 0, kSaveValid, true},
                                           StoredSave{"DamagedBody", 100, kSaveBadChecksum, false},
                                           StoredSave{"DamagedVersion", 6, kSaveBadMajorVersion, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(GameRunTest, ScriptedKeysReachTheLogicalKeysEveryFrame) {
  HeadlessGame game(WithoutPixels());
  ASSERT_TRUE(game.Start());
  game.Frame();
  constexpr int kDecide = 5;  // the decide key, 'C' on the keyboard
  // The script holds the key down for two frames, so the four frames checked below run through one
  // whole cycle: pressed in the first, held in the second, released in the third and up in the
  // fourth.
  game.SetInputScript([](HeadlessGame& run, uint64_t frame) { run.Input().SetKey('C', frame == 1 || frame == 2); });
  const int expected[] = {kKeyPressed, kKeyHeld, kKeyReleased, kKeyUp};
  for (int state : expected) {
    game.Frame();
    EXPECT_EQ(CWin32Input::Instance().GetKeyState(kDecide), state) << "frame " << game.FramesRun();
  }
}

}  // namespace

namespace {

TEST(GameRunTest, TheBackBufferReadsBackAsAPictureOfItsSize) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Window()->SetMonitors({compat::win32::Rect{0, 0, 2560, 1080}}, 0);
  game.Frame();
  std::filesystem::path png = std::filesystem::temp_directory_path() / ("hourglass-frame-" + std::to_string(::getpid()) + ".png");
  // The order matters because each pass toggles before it captures. The game starts in full
  // screen, so the first toggle gives the window. The wide size is 720 * 2560 / 1080 = 1706.67,
  // cut down to 1706.
  const std::pair<uint32_t, uint32_t> sizes[] = {{1280, 720}, {1706, 720}};  // windowed, then full screen on the wide monitor
  for (const auto& [width, height] : sizes) {
    game.PressAltEnter();
    game.Frames(2);
    ASSERT_TRUE(game.SaveBackBufferPng(png.string()));
    std::ifstream in(png, std::ios::binary);
    std::vector<uint8_t> bytes = hgtools::ReadStreamBytes(in);
    uint32_t readWidth = 0;
    uint32_t readHeight = 0;
    // The size is read from the written file's own bytes, so the check covers the saved picture
    // and not just what the device reports.
    ASSERT_TRUE(compat::image::PeekSize(bytes, readWidth, readHeight));
    EXPECT_EQ(readWidth, width);
    EXPECT_EQ(readHeight, height);
  }
  std::filesystem::remove(png);
}

}  // namespace

namespace {

TEST(GameRunTest, ThePlatformServicesLiveFromStartUpToShutdownAndThroughResets) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  EXPECT_NE(CWin32Graphics::Instance(), nullptr);
  ASSERT_NE(CWin32Font::Instance(), nullptr);
  EXPECT_TRUE(CWin32Font::Instance()->HasFont());
  EXPECT_NE(game.State()->fontDevice, nullptr);
  EXPECT_NE(game.State()->drawMgr, nullptr);
  game.Frame();
  game.PressAltEnter();
  game.Frames(3);  // a reset lets the device-bound resources go and makes them again
  EXPECT_FALSE(ConfigIsFullScreen());
  // The font is checked on both sides of the reset, since a font lost with the old device and
  // never remade would pass the first check alone.
  EXPECT_TRUE(CWin32Font::Instance()->HasFont());
  EXPECT_EQ(ConfigTextureReload(), 0) << "the frame after the reset rebuilt the flagged atlases";
  game.Shutdown();
  EXPECT_EQ(CWin32Graphics::Instance(), nullptr);
  EXPECT_EQ(CWin32Font::Instance(), nullptr);
  EXPECT_EQ(CWin32Sound::Current(), nullptr);
  EXPECT_EQ(CurrentBGMStreamer(), nullptr);
}

}  // namespace
