// The game's start-up, frames and shutdown.
#include "game/Game.h"

#include <cstdlib>
#include <memory>

#include "compat/Log.h"
#include "compat/win32/Process.h"
#include "game/GameGraphicsEnvironment.h"
#include "game/GameHooks.h"
#include "platform/shell/D3D9Device.h"
#include "platform/shell/ShellServices.h"
#include "runtime/load/CToviInitializer.h"
#include "world/map/CMapChip.h"

namespace game {
namespace {

// Everything one run of the game holds between start-up and shutdown.
struct Session {
  // A device or platform given in the options is only referenced, so it must outlive the session;
  // otherwise the session's own one is used.
  explicit Session(const GameOptions& options)
      : device(options.device != nullptr ? *options.device : ownDevice),
        platform(options.platform != nullptr ? *options.platform : ownPlatform),
        shell(device, platform, hooks, options.shell),
        frameLimit(options.frameLimit) {}

  // Declaration order matters: the devices, environment and hooks are built before the shell that
  // uses them and destroyed after it.
  D3D9Device ownDevice;
  ShellServices ownPlatform;
  GameGraphicsEnvironment environment;
  ShellDevice& device;
  PlatformServices& platform;
  GameHooks hooks;
  Shell shell;
  uint64_t frameLimit;
};

std::unique_ptr<Session> g_session;

uint64_t FrameLimitFromEnvironment() {
  auto text = compat::win32::GetEnvironmentVariable("HOURGLASS_FRAMES");
  if (!text || text->empty()) return 0;
  char* end = nullptr;
  unsigned long long frames = std::strtoull(text->c_str(), &end, 10);
  // The whole text must be a number: "600" gives 600, while "60x" stops at the x and means no
  // limit, as 0 does.
  if (end == nullptr || *end != '\0') {
    compat::LogLine("HOURGLASS_FRAMES=%s is not a number of frames; running without a limit", text->c_str());
    return 0;
  }
  return frames;
}

}  // namespace

bool StartUp(const GameOptions& options) {
  if (g_session) {
    compat::LogLine("the game is running already");
    return false;
  }
  g_session = std::make_unique<Session>(options);
  SetGraphicsEnvironment(&g_session->environment);
  SetTileMapLoader(&CMapChip::LoadQueued);
  // The environment variable counts only when the options set no limit.
  if (g_session->frameLimit == 0) g_session->frameLimit = FrameLimitFromEnvironment();
  if (!g_session->shell.StartUp()) {
    // The registered pointer leads into the session, so it is cleared before the session is freed.
    SetGraphicsEnvironment(nullptr);
    g_session.reset();
    return false;
  }
  return true;
}

bool RunFrame() {
  if (!g_session) return false;
  bool goOn = g_session->shell.RunFrame();
  uint64_t limit = g_session->frameLimit;
  // Tested after the frame has run; reaching the limit returns false but leaves the session up
  // until Shutdown.
  return goOn && (limit == 0 || g_session->shell.Frames() < limit);
}

void Shutdown() {
  if (!g_session) return;
  // The shell shuts down while the graphics environment is still registered.
  g_session->shell.Shutdown();
  SetGraphicsEnvironment(nullptr);
  g_session.reset();
}

// The pointer is valid only until the session ends, so callers should not keep it.
Shell* CurrentShell() { return g_session ? &g_session->shell : nullptr; }

GameHooks* CurrentHooks() { return g_session ? &g_session->hooks : nullptr; }

}  // namespace game
