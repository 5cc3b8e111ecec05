// StartSyncAlarm: the synchronized start of a match on the lobby's clock; it fires once the local player stands by.
#pragma once

#include <cstdint>

#include "net/SteamSessionAlarm.h"

class StartSyncAlarm : public SteamSessionAlarm {
 public:
  StartSyncAlarm();
  ~StartSyncAlarm() override;

  // The alarm waiting on the session's clock, null when none.
  static StartSyncAlarm* Pending();

  // Below standing by the alarm stays; otherwise the local player starts and the alarm deletes itself.
  bool OnAlarm(const int64_t* now) override;
  void OnCancel(const int64_t* now) override;
};
