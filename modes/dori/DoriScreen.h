// The screen the quest draws on, and the 480-wide layout its positions are authored in.
#pragma once

namespace dori {

inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;
inline constexpr float kScreenCentreX = kScreenWidth / 2.0f;
// One unit of the 480-wide layout is 1 / 0.375 screen pixels.
inline constexpr float kLayoutScale = 0.375f;

}  // namespace dori
