// Splitting millisecond counts for display.
#include "runtime/util/SplitTime.h"

// The three fraction fields are views of the same part-second, not amounts to add: 83456 ms gives
// 1, 23, 456, 45 and 4.
void SetSplitTime(int32_t ms, SplitTimeRecord* record) {
  if (record == nullptr) return;
  record->minutes = ms / 60000;
  record->seconds = (ms % 60000) / 1000;
  record->milliseconds = ms % 1000;
  record->hundredths = (ms % 1000) / 10;
  record->tenths = (ms % 1000) / 100;
}

SplitTimeRecord SplitTime(int32_t ms) {
  SplitTimeRecord record;
  SetSplitTime(ms, &record);
  return record;
}
