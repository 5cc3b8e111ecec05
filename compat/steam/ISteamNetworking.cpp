// Peer-to-peer packets through the hub; until a hub is reachable every call fails.
#include "compat/steam/ISteamNetworking.h"

namespace compat::steam {

bool ISteamNetworking::SendP2PPacket(CSteamID, const void*, uint32_t, EP2PSend, int) { return false; }
bool ISteamNetworking::IsP2PPacketAvailable(uint32_t* size, int) {
  if (size != nullptr) {
    *size = 0;
  }
  return false;
}
bool ISteamNetworking::ReadP2PPacket(void*, uint32_t, uint32_t* size, CSteamID*, int) {
  if (size != nullptr) {
    *size = 0;
  }
  return false;
}
bool ISteamNetworking::AcceptP2PSessionWithUser(CSteamID) { return false; }
bool ISteamNetworking::CloseP2PSessionWithUser(CSteamID) { return false; }

}  // namespace compat::steam
