// EventCommand: one row of an event script, as the battles' dispatchers take it.
#pragma once

#include <cstdint>

struct tagCscvRTTLabel;
struct UNREALTIME_TBL;

// The texts point into the row they came from.
struct EventCommand {
  static constexpr int kTexts = 4;
  static constexpr int32_t kNoTrigger = -1;
  // The parameters most commands switch on and off with.
  static constexpr int32_t kOn = 3;
  static constexpr int32_t kOff = 4;

  int32_t type = 0;  // 0..32
  int32_t parameter = 0;
  const char* text[kTexts] = {"", "", "", ""};
  int32_t trigger = kNoTrigger;

  // Text n (0-based); never null, "" outside 0..3.
  const char* Text(int n) const {
    const char* t = n >= 0 && n < kTexts ? text[n] : nullptr;
    return t != nullptr ? t : "";
  }

  // A command pointing into a loaded row (whose table ended its texts inside
  // their fields); it lives no longer than the row.
  static EventCommand Of(const tagCscvRTTLabel& row);
  static EventCommand Of(const UNREALTIME_TBL& row);
};
