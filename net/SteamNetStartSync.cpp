// The start moment: a start alarm on the lobby's clock, set only by the owner's packet.
#include "net/SteamNetStartSync.h"

#include "net/CGameNetWork.h"

SteamNetStartSync::SteamNetStartSync() { SetName("SteamNetStartSync"); }

bool SteamNetStartSync::OnEncode() {
  CGameNetWork* session = BeginEncode(kProtocolStartSync);
  if (session == nullptr) return false;
  PutU64(static_cast<uint64_t>(session->Lobby().GetSessionTime() + kLeadMs));
  return true;
}

bool SteamNetStartSync::OnDecode(const CSteamID* sender, const void* data, uint32_t size) {
  ruk::LogLine(ruk::kTrace, "bgn of SteamNetStartSync::OnDecode()\n");
  // Anyone else could start the race at a moment of its choosing.
  CGameNetWork* session = Check(sender, data, size, {kProtocolStartSync, kStartSyncBytes, true, true});
  if (session == nullptr) return false;
  session->SetStartAlarm(static_cast<int64_t>(ReadU64(static_cast<const uint8_t*>(data) + kBodyOffset)));
  ruk::LogLine(ruk::kTrace, "end of SteamNetStartSync::OnDecode()\n");
  return true;
}
