// The AUID table packet: the owner's word sets every slot; another member may only name the slot it holds.
#include "net/SteamNetAUID.h"

#include "net/CGameNetWork.h"

SteamNetAUID::SteamNetAUID() { SetName("SteamNetAUID"); }

bool SteamNetAUID::OnEncode() {
  CGameNetWork* session = BeginEncode(kProtocolAUID);
  if (session == nullptr) return false;
  for (int slot = 0; slot < kPlayerSlots; ++slot) PutU64(session->SlotHolder(slot).ConvertToUint64());
  return true;
}

bool SteamNetAUID::Multicast(bool includeSelf) {
  SteamNetAUID table;
  if (!table.OnEncode()) {
    table.LogLine(ruk::kWarning, "* SteamNetAUID encode failed\n");
    return false;
  }
  CGameSocket::MulticastSysData(includeSelf, table.Data(), table.Size(), false);
  return true;
}

bool SteamNetAUID::OnDecode(const CSteamID* sender, const void* data, uint32_t size) {
  ruk::LogLine(ruk::kTrace, "bgn of SteamNetAUID::OnDecode()\n");
  CGameNetWork* session = Check(sender, data, size, {kProtocolAUID, kAuidBytes, true, false});
  if (session == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  CSteamID ids[kPlayerSlots];
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    ids[slot] = CSteamID(ReadU64(bytes + kBodyOffset + 8 * slot));
  }
  const CSteamID from = sender != nullptr ? *sender : CSteamID();
  const CSteamID me = CGameNetWork::MyID();
  if (from.IsValid() && from == session->OwnerID()) {
    bool resend = false;
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
      const CSteamID id = ids[slot];
      bool repeated = false;
      for (int earlier = 0; earlier < slot; ++earlier) repeated = repeated || (id.IsValid() && ids[earlier] == id);
      // One user holds one slot: a second mention frees the slot instead.
      if (!id.IsValid() || repeated) {
        session->FreeAUID(slot);
        continue;
      }
      const int before = session->SlotOf(id);
      if (session->Lobby().FindMember(id) == nullptr) session->Lobby().AddMember(id);
      session->AssignAUID(slot, id);
      if (id == me && slot != before) resend = true;
    }
    // The other members learn this machine's slot from this machine too.
    if (resend) Multicast(false);
  } else if (from.IsValid() && SteamNetIsLobbyMember(session->CurrentLobbyID(), from)) {
    // Another member speaks only for itself, and claims one slot: the one it
    // holds here already, or else the first free slot it names.
    const int held = session->SlotOf(from);
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
      if (ids[slot] != from) continue;
      if (held == kNoSlot ? session->IsSlotAssigned(slot) : held != slot) continue;
      session->AssignAUID(slot, from);
      break;
    }
  } else {
    LogLine(ruk::kWarning, "OnDecode() sender is not a lobby member\n");
    return false;
  }
  ruk::LogLine(ruk::kTrace, "end of SteamNetAUID::OnDecode()\n");
  return true;
}
