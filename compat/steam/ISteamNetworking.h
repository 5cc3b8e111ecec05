// Peer-to-peer packets through the hub: channels, reliable and unreliable sends, sessions with other users.
#pragma once

#include <cstdint>

#include "compat/steam/HubClient.h"
#include "compat/steam/SteamNetworkTypes.h"
#include "compat/steam/SteamSession.h"

namespace compat::steam {

// Packets travel through the hub, only between members of one lobby; a
// packet to the user's own id comes back like any other. The first packet
// from a user posts P2PSessionRequest_t and is held (not readable) until
// AcceptP2PSessionWithUser; a user the hub reports gone posts
// P2PSessionConnectFail_t. Reliable packets arrive in order per channel;
// unreliable ones may be lost. Without a hub every call fails. Main thread only.
class ISteamNetworking {
 public:
  explicit ISteamNetworking(SteamSession& session) : session_(session) {}

  bool SendP2PPacket(CSteamID remote, const void* data, uint32_t size, EP2PSend sendType, int channel = 0);
  // Whether a packet can be read on the channel, and its size.
  bool IsP2PPacketAvailable(uint32_t* size, int channel = 0);
  // Reads the channel's next packet into `data` (cut to `capacity` bytes);
  // `size` gets the bytes copied.
  bool ReadP2PPacket(void* data, uint32_t capacity, uint32_t* size, CSteamID* remote, int channel = 0);
  bool AcceptP2PSessionWithUser(CSteamID remote);
  bool CloseP2PSessionWithUser(CSteamID remote);

  // The stand-in's pump: a session request or a lost user as its callback
  // (fault names "P2PSessionRequest", "P2PSessionConnectFail").
  void OnHubEvent(const HubEvent& event);

 private:
  SteamSession& session_;
};

}  // namespace compat::steam
