// tagStats: the result record of one cleared hero stage, as the stats session uploads it.
#pragma once

#include <cstdint>

class tagStats {
 public:
  virtual ~tagStats() = default;
  // Clears every field.
  virtual void Init();

  int32_t stage = 0;      // 0-60, or the courses 100 and 101
  int32_t clearTime = 0;  // ms; 0 or less is never uploaded
  int32_t level = 0;
  int32_t gold = 0;
  int32_t steps = 0;
  int32_t goldGiven = 0;
  uint8_t ghost = 0;  // the run was recorded for a ghost
  int32_t hametsu = 0;
  int32_t uploaded = 0;  // 1 once an upload pass processed it
};
