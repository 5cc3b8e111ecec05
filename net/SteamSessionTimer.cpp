// SteamSessionTimer: the session clock's arithmetic and the firing of its alarms.
#include "net/SteamSessionTimer.h"

#include "net/SteamSessionAlarm.h"

SteamSessionTimer::SteamSessionTimer() {
  SetName("SteamSessionTimer");
  SetLevel(SteamNetLogLevel());
  LogLine(ruk::kTrace, "ctor()\n");
  Reset();
}

SteamSessionTimer::~SteamSessionTimer() {
  LogLine(ruk::kTrace, "dtor()\n");
  CancelAlarms();
}

void SteamSessionTimer::Reset() {
  LogLine(ruk::kTrace, "Reset()\n");
  running_ = false;
  base_ = 0;
  startTick_ = 0;
}

void SteamSessionTimer::Start() { Start(0); }

void SteamSessionTimer::Start(int64_t startValue) {
  Reset();
  LogLine(ruk::kTrace, "Start()\n");
  startTick_ = SteamNetNow();
  base_ = startValue;
  running_ = true;
}

int64_t SteamSessionTimer::Stop() {
  LogLine(ruk::kTrace, "Stop()\n");
  if (running_) base_ = GetTime();
  running_ = false;
  return base_;
}

int64_t SteamSessionTimer::GetTime() const {
  if (!running_) return base_;
  // Wrapping: a start value taken from a peer may lie anywhere.
  const int64_t running = static_cast<int32_t>(SteamNetNow() - startTick_);
  return static_cast<int64_t>(static_cast<uint64_t>(base_) + static_cast<uint64_t>(running));
}

void SteamSessionTimer::SetAlarm(SteamSessionAlarm* alarm) {
  LogLine(ruk::kTrace, "SetAlarm()\n");
  if (alarm != nullptr) alarms_.Add(alarm);
}

void SteamSessionTimer::Update() {
  const int64_t now = GetTime();
  // From the end: a removal does not make the walk skip another alarm, and an
  // alarm set by an alarm waits for the next update.
  for (int i = alarms_.Count() - 1; i >= 0; --i) {
    if (i >= alarms_.Count()) continue;  // an alarm's hook cancelled others
    SteamSessionAlarm* alarm = alarms_[i];
    if (alarm == nullptr || alarm->Time() > now) continue;
    if (!alarm->OnAlarm(&now)) continue;
    // The alarm may have deleted itself: only its address is used from here.
    LogLine(ruk::kInfo, "Alarm %p is done at %08x-%08x\n", static_cast<void*>(alarm),
            static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32), static_cast<uint32_t>(now));
    if (i < alarms_.Count() && alarms_[i] == alarm) alarms_.Remove(i);
  }
}

void SteamSessionTimer::CancelAlarms() {
  const int64_t now = GetTime();
  while (alarms_.Count() > 0) {
    const int last = alarms_.Count() - 1;
    SteamSessionAlarm* alarm = alarms_[last];
    alarms_.Remove(last);
    if (alarm != nullptr) alarm->OnCancel(&now);
  }
}
