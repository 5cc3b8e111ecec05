// The bounded wait of the shutdown loops: pump a service every few milliseconds until it reports itself stopped, but never for ever.
#pragma once

#include <cstdint>
#include <functional>

inline constexpr uint32_t kStopPumpInterval = 10;
inline constexpr uint32_t kStopTimeLimit = 5000;

// Runs pump and sleeps `interval` ms until stopped() holds. Gives up after
// `limit` ms with one log line naming `what`; returns whether it stopped.
bool WaitUntilStopped(const char* what, const std::function<bool()>& stopped, const std::function<void()>& pump,
                      uint32_t limit = kStopTimeLimit, uint32_t interval = kStopPumpInterval);
