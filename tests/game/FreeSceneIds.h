// Scene ids the game binds no class to, where a test puts a scene of its own.
#pragma once

namespace gametest {

// A developer sandbox's id, which the game has no scene for.
inline constexpr int kSandboxSceneId = 22;
// An id of the scene table whose class is not built: a prototype menu.
inline constexpr int kPrototypeMenuSceneId = 86;

}  // namespace gametest
