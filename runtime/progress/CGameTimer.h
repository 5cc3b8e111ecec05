// CGameTimer: the quest timer of every mode, counting a stage's 30-second limit in frames and summing the play time.
#pragma once

#include <cstdint>

class CGameTimer {
 public:
  static constexpr int32_t kLimitMs = 30000;
  static constexpr float kTotalCapMs = 6e7f;

  // The step is one frame of the running frame rate (GameContext).
  CGameTimer();
  // The step is one frame at frameRate (50 gives 20 ms, anything else 60 and 16.666666 ms).
  explicit CGameTimer(int frameRate);

  // Counts frames: each adds the step to elapsed and, unless holdTotal, to the
  // total while counting is on (capped). Returns the shown remaining time.
  // Not running, or no frames, only refreshes the previous shown value.
  int Advance(int frames, bool holdTotal);
  // Gives ms back; returns the shown remaining time.
  int AddTime(int ms);
  // Sets the remaining time; returns the shown remaining time.
  int SetRemain(int ms);
  // The shown remaining time (a multiple of 10 ms).
  int GetRemain() const;
  // Sets the shown total, at most 6e7 ms.
  void SetTotal(float ms);
  // Back to the start of its limit: nothing elapsed, both totals 0 and the
  // whole limit shown; the running flags and the previous shown value stay.
  void Reset();

  // (trunc(x) + 5) / 10 * 10 in integers truncating toward zero: 29995 -> 30000, -7 -> 0.
  static int Round10(float x);

  float elapsed = 0.0f;
  float total = 0.0f;
  float shownTotal = 0.0f;
  float shownRemaining = static_cast<float>(kLimitMs);
  float previousShownRemaining = static_cast<float>(kLimitMs);
  int32_t limit = kLimitMs;
  uint8_t running = 1;
  uint8_t running2 = 1;
  uint8_t countingTotal = 1;
  float step = 1000.0f / 60.0f;

 private:
  void Show();
};
