// DoriEventCommand: one event row's command as the hero mode's dispatcher hands it to a handler - kind, sub code, four texts and the event action id.
#pragma once

#include <cstdint>

struct tagCscvRTTLabel;
struct UNREALTIME_TBL;

struct DoriEventCommand {
  static constexpr int kTexts = 4;
  static constexpr int32_t kNoAction = -1;
  // Kinds 0 to 39 have handlers (some only run the row's action).
  static constexpr int32_t kKinds = 40;
  // Sub codes most kinds share.
  static constexpr int32_t kOn = 3;
  static constexpr int32_t kOff = 4;
  static constexpr int32_t kAdd = 7;
  static constexpr int32_t kSubtract = 8;

  int32_t kind = -1;
  int32_t sub = 0;
  const char* texts[kTexts] = {"", "", "", ""};
  int32_t actionId = kNoAction;

  // Text 1 to 4 (1-based as the rows name them); never null.
  const char* Text(int n) const {
    const char* text = n >= 1 && n <= kTexts ? texts[n - 1] : nullptr;
    return text != nullptr ? text : "";
  }

  // A command pointing into a loaded row (whose texts the table ended inside
  // their fields); it lives no longer than the row.
  static DoriEventCommand Of(const tagCscvRTTLabel& row);
  static DoriEventCommand Of(const UNREALTIME_TBL& row);
};
