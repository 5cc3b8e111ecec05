// SteamSessionAlarm: the alarm's defaults.
#include "net/SteamSessionAlarm.h"

#include "net/SteamNetUtil.h"

// Gives an alarm its defaults: OnAlarm returns true, so the timer drops it after one firing, and
// OnCancel does nothing.
SteamSessionAlarm::SteamSessionAlarm() {
  SetName("SteamSessionAlarm");
  SetLevel(SteamNetLogLevel());
  LogLine(ruk::kTrace, "ctor()\n");
}

SteamSessionAlarm::~SteamSessionAlarm() { LogLine(ruk::kTrace, "dtor()\n"); }

bool SteamSessionAlarm::OnAlarm(const int64_t*) { return true; }
void SteamSessionAlarm::OnCancel(const int64_t*) {}
