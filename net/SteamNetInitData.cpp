// The initial-data request on the owner: the sender gets its slot (or 4) in a reply, then the AUID table.
#include "net/SteamNetInitData.h"

#include "net/CGameNetWork.h"
#include "net/SteamNetAUID.h"
#include "net/SteamNetReply.h"

SteamNetInitData::SteamNetInitData() { SetName("SteamNetInitData"); }

bool SteamNetInitData::OnDecode(const CSteamID* sender, const void* data, uint32_t size) {
  ruk::LogLine(ruk::kTrace, "bgn of SteamNetInitData::OnDecode()\n");
  CGameNetWork* session = Check(sender, data, size, {kProtocolInitData, kInitDataBytes, false, false});
  if (session == nullptr) return false;
  // Slots are the owner's to give, and only to members of its lobby: a guest
  // that answered would hand out slots from a table nobody else shares.
  if (!session->IsHost()) {
    LogLine(ruk::kWarning, "OnDecode() not the lobby owner\n");
    return false;
  }
  if (sender == nullptr || !sender->IsValid() || !SteamNetIsLobbyMember(session->CurrentLobbyID(), *sender)) {
    LogLine(ruk::kWarning, "OnDecode() sender is not a lobby member\n");
    return false;
  }
  int slot = session->SlotOf(*sender);
  if (slot == kNoSlot) slot = session->AllocateAUID(*sender);
  SteamNetReply reply;
  if (reply.EncodeInitDataReply(static_cast<const uint8_t*>(data), static_cast<uint8_t>(slot))) {
    session->Socket().SendSysData(*sender, reply.Data(), reply.Size(), false);
  }
  SteamNetAUID table;
  if (table.OnEncode()) {
    session->Socket().SendSysData(*sender, table.Data(), table.Size(), false);
  } else {
    LogLine(ruk::kWarning, "* SteamNetAUID encode failed\n");
  }
  ruk::LogLine(ruk::kTrace, "end of SteamNetInitData::OnDecode()\n");
  return true;
}
