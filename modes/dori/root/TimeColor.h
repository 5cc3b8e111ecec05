// The hero mode's remaining-time tint and the shadowed system UI parts of its stat displays.
#pragma once

#include <cstdint>

// The tint the hero mode's world takes as the quest timer runs down: white
// above 15 s, warming to orange at 5 s, darkening to purple (variant 0) or
// grey-lilac (variant 1) towards the end, red from 7 ms down. Online versus
// play is never tinted. remainMs is the timer's shown remaining time.
enum TimeColorVariant : int {
  kTimeColorStrong = 0,  // channels kept at 32 or more
  kTimeColorPale = 1,    // channels kept at 200 or more
};
uint32_t GetTimeColor(int32_t remainMs, int variant);

// Draws system UI part `part` in white with its black shadow 2 px down and
// right, then advances x past it (140 px when wide, else 40); with mark set
// the mark part (110) follows the same way and x moves 28 px more.
void DrawShadowedNumber(int part, bool wide, float& x, float y, bool mark, uint8_t alpha);
