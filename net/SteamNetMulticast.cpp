// SteamNetMulticast: the walk along a lobby's Steam member list that sends one packet to each.
#include "net/SteamNetMulticast.h"

#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"

bool SteamNetMulticast(const SteamNetLobby* lobby, bool includeSelf, const void* data, uint32_t size, int channel,
                       EP2PSend sendType) {
  if (lobby == nullptr) return false;
  const CSteamID me = SteamNet::Instance().MyID();
  bool result = true;
  const int count = lobby->GetMemberCount();
  for (int i = 0; i < count; ++i) {
    const CSteamID member = lobby->GetMemberByIndex(i);
    if (member == me && !includeSelf) continue;
    if (member.ConvertToUint64() == 0) {
      result = false;
      continue;
    }
    if (!SteamNetSendPacket(member, data, size, sendType, channel)) result = false;
  }
  return result;
}
