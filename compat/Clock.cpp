// Millisecond clocks.
#include "compat/Clock.h"

#include <chrono>
#include <thread>

namespace compat {
namespace {

RealClock g_realClock;
std::atomic<Clock*> g_clock{&g_realClock};

}  // namespace

uint32_t RealClock::Now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void RealClock::Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Clock& CurrentClock() { return *g_clock.load(); }

void UseClock(Clock* clock) { g_clock.store(clock != nullptr ? clock : &g_realClock); }

uint32_t timeGetTime() { return CurrentClock().Now(); }
uint32_t GetTickCount() { return CurrentClock().Now(); }
void Sleep(uint32_t milliseconds) { CurrentClock().Sleep(milliseconds); }

}  // namespace compat
