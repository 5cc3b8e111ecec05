// The start alarm: the local record goes to the running state when the clock reaches the start and it stands by.
#include "net/StartSyncAlarm.h"

#include "net/CGameNetWork.h"

namespace {
StartSyncAlarm* g_pendingStart = nullptr;
}  // namespace

StartSyncAlarm::StartSyncAlarm() {
  SetName("StartSyncAlarm");
  g_pendingStart = this;
}

StartSyncAlarm::~StartSyncAlarm() {
  if (g_pendingStart == this) g_pendingStart = nullptr;
}

StartSyncAlarm* StartSyncAlarm::Pending() { return g_pendingStart; }

bool StartSyncAlarm::OnAlarm(const int64_t*) {
  CGameNetWork* session = CGameNetWork::Instance();
  CGameNetPlayer* mine = session != nullptr ? session->GetMyPlayerInfo() : nullptr;
  if (mine == nullptr || mine->Semantics() < CGameNetPlayer::kStandingBy) return false;
  mine->SetSemantics(CGameNetPlayer::kRunning);
  delete this;
  return true;
}

void StartSyncAlarm::OnCancel(const int64_t*) { delete this; }
