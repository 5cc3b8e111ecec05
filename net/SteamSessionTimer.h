// SteamSessionTimer: a lobby's shared 64-bit millisecond clock and the alarms set on it.
#pragma once

#include <cstdint>

#include "foundation/Buffer.h"
#include "foundation/Core.h"
#include "foundation/Map.h"
#include "net/SteamNetUtil.h"

class SteamSessionAlarm;

// Transfer counts per member; kept with the clock, nothing fills them yet.
struct SteamXferStatistics {
  uint32_t packetsSent = 0;
  uint32_t packetsReceived = 0;
};

class SteamSessionTimer : public ruk::Core {
 public:
  SteamSessionTimer();
  // Cancels the alarms still set, last first.
  ~SteamSessionTimer() override;
  SteamSessionTimer(const SteamSessionTimer&) = delete;
  SteamSessionTimer& operator=(const SteamSessionTimer&) = delete;

  void Reset();
  // Counts up from 0, or from the start value.
  void Start();
  void Start(int64_t startValue);
  // Freezes the time and returns it.
  int64_t Stop();
  int64_t GetTime() const;
  bool IsRunning() const { return running_; }

  // Appends an alarm whose time is set already; the timer does not own it.
  void SetAlarm(SteamSessionAlarm* alarm);
  // Fires the due alarms, last set first.
  void Update();
  void CancelAlarms();
  int AlarmCount() const { return alarms_.Count(); }

 private:
  int64_t base_ = 0;
  uint32_t startTick_ = 0;
  bool running_ = false;
  ruk::Map<CSteamID, SteamXferStatistics> statistics_;
  ruk::Buffer<SteamSessionAlarm*> alarms_;
};
