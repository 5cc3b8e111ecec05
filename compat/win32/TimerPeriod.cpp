// Timer resolution requests, kept as a list of open periods.
#include "compat/win32/TimerPeriod.h"

#include <algorithm>
#include <mutex>

namespace compat {
namespace {

// Keeps one entry per open request under a lock, so begin and end calls must pair up: a period
// begun twice stays listed until it is ended twice.
std::mutex g_lock;
std::vector<uint32_t> g_periods;

}  // namespace

uint32_t timeBeginPeriod(uint32_t period) {
  if (period == 0) {
    return kTimerNoCanDo;
  }
  std::lock_guard lock(g_lock);
  g_periods.push_back(period);
  return kTimerNoError;
}

uint32_t timeEndPeriod(uint32_t period) {
  std::lock_guard lock(g_lock);
  const auto found = std::find(g_periods.begin(), g_periods.end(), period);
  if (found == g_periods.end()) {
    return kTimerNoCanDo;
  }
  g_periods.erase(found);
  return kTimerNoError;
}

std::vector<uint32_t> ActiveTimerPeriods() {
  std::lock_guard lock(g_lock);
  // The copy is made while the lock is held, so callers can read it freely.
  return g_periods;
}

}  // namespace compat
