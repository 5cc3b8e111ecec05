// EventCommand: one row of an event script, as the battles' dispatchers take it.
#pragma once

#include <cstdint>

// The texts point into the row they came from.
struct EventCommand {
  static constexpr int kTexts = 4;
  static constexpr int32_t kNoTrigger = -1;

  int32_t type = 0;  // 0..32
  int32_t parameter = 0;
  const char* text[kTexts] = {"", "", "", ""};
  int32_t trigger = kNoTrigger;
};
