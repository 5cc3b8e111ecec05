// A millisecond count split into the minutes, seconds and fractions the timers show.
#pragma once

#include <cstdint>

struct SplitTimeRecord {
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t milliseconds = 0;
  int32_t hundredths = 0;
  int32_t tenths = 0;
};

// Integer division throughout, so a negative count splits towards zero.
void SetSplitTime(int32_t ms, SplitTimeRecord* record);
SplitTimeRecord SplitTime(int32_t ms);
