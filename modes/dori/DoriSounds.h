// The system sounds the quest's menus play.
#pragma once

namespace dori {

inline constexpr int kSoundDecide = 0;
inline constexpr int kSoundCursor = 1;

}  // namespace dori
