// The colours the quest's screens share, as ARGB.
#pragma once

#include <cstdint>

namespace dori {

inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kBlack = 0xFF000000u;
// The thin lines between the rows of the stage and result boxes.
inline constexpr uint32_t kSeparatorColour = 0x4CE5E5E5u;

}  // namespace dori
