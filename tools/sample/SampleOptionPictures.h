// Sample pictures of the options' how-to and controls pages.
#pragma once

#include <cstdint>

#include "tools/writers/ContainerWriter.h"

namespace hgtools {

// Both pictures are smaller than the screen, so the dimmed game shows around them.
inline constexpr uint32_t kOptionPictureWidth = 960;
inline constexpr uint32_t kOptionPictureHeight = 544;

// The how-to pages "tutorial00" and "tutorial01": each titled "PAGE n/2" and
// painted in a colour of its own, so a test or a look at the screen tells
// which page is where. The tint is XORed into every base colour.
ContainerWriter HowtoPicturePack(uint32_t tint);
// The controls picture "sosasetumei00": a controller with its direction pad
// and the default keys' buttons C, X, Z and S.
ContainerWriter ControlsPicturePack(uint32_t tint);

}  // namespace hgtools
