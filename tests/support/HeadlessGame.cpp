// The headless game harness.
#include "tests/support/HeadlessGame.h"

#include <unistd.h>

#include <atomic>

#include "compat/Backend.h"
#include "compat/d3d9/Device.h"
#include "compat/steam/SteamApi.h"
#include "compat/win32/HeadlessWindow.h"
#include "compat/win32/Path.h"
#include "foundation/Core.h"
#include "game/Game.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneBindings.h"
#include "tests/support/Sanitizers.h"
#include "tools/sample/SampleTree.h"

namespace hgtest {
namespace {

// Runs the game inside the test process by swapping process-wide hooks (clock, tick source, game
// folder, read mode, Steam options, renderer) for the test's own, then stepping it a frame at a
// time. The constructor installs the hooks and prepares storage, Start hands the device and log to
// the game's start-up, and Frame moves the virtual clock and runs one loop step. The destructor
// shuts the game down before it gives the hooks back. They belong to the process and not to the
// object, so two of these alive at once would overwrite each other's.
uint32_t ClockTick() { return compat::timeGetTime(); }

// The cloud file the title loads the save block from.
constexpr const char* kCloudSaveFile = "QDVSAVEDATA";

// The renderer when the test names none. Under AddressSanitizer the OpenGL
// driver's own leaks come from modules it unloads before the leak check, where
// no suppression can name them, so those runs draw with the software renderer.
std::optional<compat::d3d9::RendererKind> DefaultRenderer() {
#if HG_ADDRESS_SANITIZER
  return compat::d3d9::RendererKind::Software;
#else
  return std::nullopt;
#endif
}

// The process id keeps parallel test processes apart and the serial keeps games within one process
// apart: process 412 gets names ending in 412-0, then 412-1. A reused process id could meet an old
// folder, hence the removal first.
std::filesystem::path FreshStorageRoot() {
  static std::atomic<int> serial{0};
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("hourglass-steam-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

HeadlessGame::HeadlessGame(HeadlessOptions options)
    : options_(std::move(options)),
      clock_(options_.clockStart),
      previousRoot_(compat::GameRoot()),
      previousClassicLook_(IsClassicLook()),
      previousReads_(compat::GetOverlappedMode()) {
  // The initialiser list has already read the old folder, look and read mode; changing any of them
  // earlier would make the destructor restore the test's values.
  compat::SetOverlappedMode(options_.reads);
  compat::OverrideHeadless(true);
  compat::UseClock(&clock_);
  ruk::SetTickSource(&ClockTick);
  compat::SetGameRoot(options_.dataFolder.empty() ? SampleDataFolder() : options_.dataFolder);

  storageRoot_ = options_.steam.storageRoot;
  // Only a folder made here is marked as owned and later deleted. A folder named by the test
  // survives the game, and the sample data is never copied into it.
  if (storageRoot_.empty()) {
    storageRoot_ = FreshStorageRoot();
    ownStorageRoot_ = true;
    if (options_.sampleSteamData) {
      std::filesystem::copy(SampleDataFolder() / hgtools::kSampleSteamFolder, storageRoot_,
                            std::filesystem::copy_options::recursive);
    }
  }
  compat::steam::SteamOptions steam = options_.steam;
  steam.storageRoot = storageRoot_.string();
  // PrepareStorage installs its own fault-free options, so the test's options have to be set after
  // it or the scripted faults would be lost.
  if (!options_.stats.empty() || !options_.cloudSave.empty()) PrepareStorage(steam);
  compat::steam::UseSteamOptions(steam);
  nullDevice_.SetFaults(options_.deviceFaults);
  compat::d3d9::ChooseRenderer(options_.renderer ? options_.renderer : DefaultRenderer());
  compat::d3d9::InjectFaults(options_.pixelFaults);
}

// Works on a copy of the options with the faults cleared, so a test that scripts a failing init
// still gets its data stored. It opens and closes a Steam session of its own; if that init fails,
// nothing is written and no error is reported.
void HeadlessGame::PrepareStorage(compat::steam::SteamOptions steam) {
  steam.failInit = false;
  steam.faults = {};
  compat::steam::UseSteamOptions(steam);
  if (!compat::steam::SteamAPI_Init()) return;
  for (const auto& [name, value] : options_.stats) compat::steam::SteamUserStats()->SetStat(name.c_str(), value);
  compat::steam::SteamUserStats()->StoreStats();
  if (!options_.cloudSave.empty()) {
    compat::steam::SteamRemoteStorage()->FileWrite(kCloudSaveFile, options_.cloudSave.data(),
                                                  static_cast<int32_t>(options_.cloudSave.size()));
  }
  compat::steam::SteamAPI_Shutdown();
}

HeadlessGame::~HeadlessGame() {
  // The game has to stop while its clock, log and storage are still in place, so this comes before
  // any hook is given back.
  Shutdown();
  compat::input::Scripted().ReleaseAllKeys();
  compat::input::Scripted().AttachController(false);
  compat::d3d9::InjectFaults(compat::d3d9::Faults{});
  compat::d3d9::ChooseRenderer(std::nullopt);
  compat::steam::UseSteamOptions(std::nullopt);
  ruk::SetProcessLogger(nullptr);
  // Start-up bound the scene classes; the next test in this process starts
  // from none, as a fresh process would.
  ForgetSceneBindings();
  compat::SetGameRoot(previousRoot_ == "." ? std::filesystem::path() : previousRoot_);
  compat::SetOverlappedMode(previousReads_);
  SetClassicLook(previousClassicLook_);  // a run with "GameTaste" set leaves the process in the classic look
  ruk::SetTickSource(nullptr);
  compat::UseClock(nullptr);
  compat::OverrideHeadless(std::nullopt);
  if (ownStorageRoot_) {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(storageRoot_, ignored);
  }
}

bool HeadlessGame::Start() {
  game::GameOptions options;
  options.device = &Device();
  options.shell.enterExecutableFolder = false;
  options.shell.processLogger = &log_;
  options.shell.stopTimeLimit = options_.stopTimeLimit;
  running_ = game::StartUp(options);
  // SkipPixels acts on the device that exists at the call and does nothing without one, so it
  // waits for start-up.
  if (running_ && options_.skipPixels) SkipPixels(true);
  return running_;
}

bool HeadlessGame::Frame(uint32_t workMs) {
  if (!running_) return false;
  // The script sees the count of finished frames, so it gets 0 before the first one, and the keys
  // it sets are in place when that frame runs.
  if (script_) script_(*this, framesRun_);
  clock_.Advance(workMs);
  bool goOn = game::RunFrame();
  ++framesRun_;
  if (!goOn) Shutdown();
  return goOn;
}

// The frame on which the loop ends is counted too: if the game ends on the third of ten frames,
// this returns 3.
int HeadlessGame::Frames(int count, uint32_t workMs) {
  int run = 0;
  while (run < count && running_) {
    Frame(workMs);
    ++run;
  }
  return run;
}

void HeadlessGame::Shutdown() {
  // Makes repeated calls harmless: Frame, a test and the destructor may each get here, and a
  // start-up that failed has nothing to shut down.
  if (!running_) return;
  game::Shutdown();
  running_ = false;
}

// Without a headless window the message is dropped silently.
void HeadlessGame::Post(const compat::win32::Msg& message) {
  if (auto* window = Window()) window->PostMessage(message);
}

void HeadlessGame::PressKey(int key) {
  Input().SetKey(key, true);
  Frame();
  Input().SetKey(key, false);
  Frame();
}

void HeadlessGame::PressAltEnter() {
  using namespace compat::win32;
  Post(Msg{WM_SYSKEYDOWN, VK_RETURN, 0});
}

void HeadlessGame::Close() { Post(compat::win32::Msg{compat::win32::WM_CLOSE, 0, 0}); }

std::array<LayerState, 6> HeadlessGame::Layers() const {
  std::array<LayerState, 6> states{};
  Global* global = State();
  if (global == nullptr || global->seqManager == nullptr) return states;
  // The result has six entries, so kLayers must not grow past six without widening the array.
  for (int i = 0; i < CSeqManagerMeta::kLayers; ++i) {
    const CSeqManager& layer = global->seqManager->Layer(i);
    states[i].currentSceneId = layer.currentSceneId;
    states[i].requestedSceneId = layer.requestedSceneId;
    states[i].requestInt = layer.requestInt;
    states[i].requestText = layer.requestText;
    states[i].hasScene = layer.scene != nullptr;
  }
  return states;
}

const SaveData* HeadlessGame::SaveBlock() const {
  Global* global = State();
  return global != nullptr ? &global->Progress() : nullptr;
}

ShellDevice& HeadlessGame::Device() {
  // The choice is fixed by the options for the whole run; faults scripted on the null device have
  // no effect while pixels are on.
  if (options_.pixels) return pixelDevice_;
  return nullDevice_;
}

void HeadlessGame::SkipPixels(bool skip) {
  if (compat::d3d9::Device* device = pixelDevice_.Get()) device->SkipPixels(skip);
}

bool HeadlessGame::SaveBackBufferPng(const std::string& path) const {
  return options_.pixels && pixelDevice_.SaveBackBufferPng(path);
}

Global* HeadlessGame::State() const { return Global::Existing(); }

Shell* HeadlessGame::GameShell() const { return game::CurrentShell(); }

compat::win32::HeadlessWindow* HeadlessGame::Window() const {
  Shell* shell = GameShell();
  return shell != nullptr ? dynamic_cast<compat::win32::HeadlessWindow*>(shell->Window()) : nullptr;
}

}  // namespace hgtest
