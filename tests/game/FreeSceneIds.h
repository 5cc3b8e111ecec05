// Scene ids a test binds a scene of its own to: developer scenes no player reaches. A test binds its class after the game's start-up, which binds the game's own, and forgets it at its end.
#pragma once

namespace gametest {

// The test sandbox's id.
inline constexpr int kSandboxSceneId = 22;
// The prototype menu's id.
inline constexpr int kPrototypeMenuSceneId = 86;

}  // namespace gametest
