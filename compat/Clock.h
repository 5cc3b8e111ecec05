// Millisecond clocks behind timeGetTime, GetTickCount and Sleep: the real one, and a virtual one that tests and the headless backend advance.
#pragma once

#include <atomic>
#include <cstdint>

namespace compat {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary origin; wraps at 2^32 like the system tick.
  virtual uint32_t Now() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};

// Wall time from the monotonic clock; Sleep really sleeps.
class RealClock final : public Clock {
 public:
  uint32_t Now() override;
  void Sleep(uint32_t milliseconds) override;
};

// Time stands still until advanced; Sleep advances it by the time asked, so a
// frame limiter under test sleeps exactly what it computes.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(uint32_t start = 0) : now_(start) {}
  uint32_t Now() override { return now_.load(); }
  void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }
  void Advance(uint32_t milliseconds) { now_.fetch_add(milliseconds); }
  void Set(uint32_t now) { now_.store(now); }

 private:
  std::atomic<uint32_t> now_;
};

// The clock the process uses; the real clock until another is installed.
Clock& CurrentClock();
// Installs a clock (not owned); nullptr returns to the real clock.
void UseClock(Clock* clock);

uint32_t timeGetTime();
uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

}  // namespace compat
