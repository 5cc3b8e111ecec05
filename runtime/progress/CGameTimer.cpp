// Quest timer.
#include "runtime/progress/CGameTimer.h"

#include <algorithm>

#include "runtime/GameContext.h"

// Counts time in milliseconds, one step per frame, and derives the remaining time from limit minus
// elapsed. Advance, AddTime and SetRemain save the previous shown value before Show replaces it,
// so a caller can compare the two.
CGameTimer::CGameTimer() : CGameTimer(CurrentGameContext().frameRate) {}

CGameTimer::CGameTimer(int frameRate) : step(frameRate == 50 ? 20.0f : 1000.0f / 60.0f) {}

int CGameTimer::Round10(float x) {
  // Far outside any stage's range the float would not fit an int; clamp first.
  float clamped = std::clamp(x, -2e9f, 2e9f);
  // One 60 Hz frame into a 30000 ms limit, 29983.33 is cut to 29983, and 29988 / 10 * 10 gives
  // 29980.
  return (static_cast<int>(clamped) + 5) / 10 * 10;
}

void CGameTimer::Show() { shownRemaining = static_cast<float>(Round10(static_cast<float>(limit) - elapsed)); }

int CGameTimer::Advance(int frames, bool holdTotal) {
  previousShownRemaining = shownRemaining;
  if (!running || frames <= 0) return static_cast<int>(shownRemaining);
  for (int i = 0; i < frames; ++i) {
    if (!holdTotal && countingTotal) total = std::min(total + step, kTotalCapMs);
    // Elapsed runs on even when the total is held.
    elapsed += step;
  }
  shownTotal = std::min(total, kTotalCapMs);
  Show();
  return static_cast<int>(shownRemaining);
}

int CGameTimer::AddTime(int ms) {
  previousShownRemaining = shownRemaining;
  elapsed -= static_cast<float>(ms);
  Show();
  return static_cast<int>(shownRemaining);
}

int CGameTimer::SetRemain(int ms) {
  previousShownRemaining = shownRemaining;
  // With a limit of 30000, SetRemain(5000) sets elapsed to 25000.
  elapsed = static_cast<float>(limit) - static_cast<float>(ms);
  Show();
  return static_cast<int>(shownRemaining);
}

int CGameTimer::GetRemain() const { return Round10(shownRemaining); }

void CGameTimer::SetTotal(float ms) { shownTotal = std::min(ms, kTotalCapMs); }

void CGameTimer::Reset() {
  elapsed = 0.0f;
  total = 0.0f;
  shownTotal = 0.0f;
  Show();
}
