// The frame limiter.
#include "platform/shell/FrameLimiter.h"

#include "compat/Clock.h"

// Sleeps away the rest of a frame's whole-millisecond budget. At 60 fps the budget is 16, so 10 ms
// elapsed gives 6; at 50 fps it is 20, so 10 gives 9.
uint32_t FrameSleepTime(int fps, uint32_t elapsed) {
  if (fps <= 0) fps = 60;
  auto rate = static_cast<uint32_t>(fps);
  uint32_t budget = 1000 / rate;
  uint32_t remainder = 1000 % rate;
  if (elapsed >= budget) return 0;
  uint32_t sleep = budget - elapsed;
  if (remainder == 0) sleep -= 1;
  return sleep;
}

uint32_t LimitFrameRate(int fps, uint32_t& lastFrameTime) {
  uint32_t elapsed = compat::timeGetTime() - lastFrameTime;
  uint32_t sleep = FrameSleepTime(fps, elapsed);
  if (sleep > 0) compat::Sleep(sleep);
  lastFrameTime = compat::timeGetTime();
  return sleep;
}
