// Scene ids the game binds no class to, where a test puts a scene of its own.
#pragma once

namespace gametest {

// A developer sandbox's id, which the game has no scene for.
inline constexpr int kSandboxSceneId = 22;
// An id of the scene table whose class is not built yet: the online versus
// result.
inline constexpr int kUnbuiltSceneId = 44;

}  // namespace gametest
