// Colours every screen draws with, as 0xAARRGGBB vertex colours.
#pragma once

#include <cstdint>

namespace colour {

inline constexpr uint32_t kWhite = 0xFFFFFFFFu;         // the untinted colour: a texture as it is
inline constexpr uint32_t kBlack = 0xFF000000u;         // opaque black: fades and backdrops
inline constexpr uint32_t kGroundShadow = 0x2F000000u;  // the translucent shadow under a character

}  // namespace colour
