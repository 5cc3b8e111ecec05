// The running game: start-up, one frame and shutdown, composed over the shell, the game's hooks and the platform services.
#pragma once

#include <cstdint>

#include "platform/shell/Shell.h"

class GameHooks;
class PlatformServices;
class ShellDevice;

namespace game {

struct GameOptions {
  // Collaborators a harness brings (not owned); null: the game's own.
  ShellDevice* device = nullptr;
  PlatformServices* platform = nullptr;
  ShellOptions shell;
  // Frames after which the loop ends on its own; 0: HOURGLASS_FRAMES when
  // set, else no limit.
  uint64_t frameLimit = 0;
};

// Starts the game. False when the program must end now (it then returns 0):
// Steam did not start, or no device could be made.
bool StartUp(const GameOptions& options = {});
// One frame; false when the loop ends.
bool RunFrame();
// The orderly end; the game's collaborators are released.
void Shutdown();

// While the game runs (null otherwise).
Shell* CurrentShell();
GameHooks* CurrentHooks();

}  // namespace game
