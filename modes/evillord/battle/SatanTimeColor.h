// The tint of the evil-lord and knight battles' maps as their 30-second countdown runs.
#pragma once

#include <cstdint>

// The map's colour (0xAARRGGBB) for the remaining time in ms: dark purple at
// the start, orange after 5 s, white after 15 s and untinted from then on; a
// time above the 30-second limit is untinted too.
uint32_t GetTimeLimitColor(int32_t remainMs);
