// SteamSessionAlarm: something due at a moment of a lobby's session clock.
#pragma once

#include <cstdint>

#include "foundation/Core.h"

class SteamSessionAlarm : public ruk::Core {
 public:
  SteamSessionAlarm();
  ~SteamSessionAlarm() override;
  SteamSessionAlarm(const SteamSessionAlarm&) = delete;
  SteamSessionAlarm& operator=(const SteamSessionAlarm&) = delete;

  // The alarm is due. True: done, the timer drops it; false: asked again at the next update.
  virtual bool OnAlarm(const int64_t* now);
  // The timer goes away with the alarm still on it.
  virtual void OnCancel(const int64_t* now);

  int64_t Time() const { return time_; }
  void SetTime(int64_t time) { time_ = time; }

 private:
  int64_t time_ = 0;
};
