// The multimedia timer resolution requests: accepted and recorded (Linux timers need no request), so tests can see them.
#pragma once

#include <cstdint>
#include <vector>

namespace compat {

inline constexpr uint32_t kTimerNoError = 0;
inline constexpr uint32_t kTimerNoCanDo = 97;

// Asks for a timer resolution of `period` ms; 0 is refused.
uint32_t timeBeginPeriod(uint32_t period);
// Ends a request made with the same period; a period never begun is refused.
uint32_t timeEndPeriod(uint32_t period);

// The periods currently requested, oldest first.
std::vector<uint32_t> ActiveTimerPeriods();

}  // namespace compat
