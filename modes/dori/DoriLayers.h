// The scene layers of the quest: the root, the sub-scene under it, the overlay over that and the message box on top.
#pragma once

namespace dori {

inline constexpr int kRootLayer = 1;
inline constexpr int kSubSceneLayer = 2;
inline constexpr int kOverlayLayer = 3;
inline constexpr int kMessageLayer = 4;

}  // namespace dori
