// The frame limiter: holds the loop to its frame rate by sleeping away what is left of each frame's budget.
#pragma once

#include <cstdint>

// The milliseconds to sleep after a frame that took `elapsed` ms: with
// q = 1000 / fps and r = 1000 mod fps, q - elapsed when r is not 0 and
// q - elapsed - 1 when it is (so 50 fps never oversleeps its 20 ms), nothing
// once the budget is used. A rate of 0 or less counts as 60.
uint32_t FrameSleepTime(int fps, uint32_t elapsed);

// Sleeps what is left of the frame since lastFrameTime (unsigned arithmetic,
// so a timer wrap is harmless), then sets lastFrameTime to the time read after
// the sleep. Returns the milliseconds slept.
uint32_t LimitFrameRate(int fps, uint32_t& lastFrameTime);
