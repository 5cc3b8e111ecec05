// Peer-to-peer packets through the hub client; lost users and first packets become callbacks.
#include "compat/steam/ISteamNetworking.h"

#include <algorithm>
#include <cstring>

#include "compat/steam/SteamDispatcher.h"

namespace compat::steam {
namespace {

// The account of an individual user's id; 0 for any other id.
uint32_t AccountOf(CSteamID user) {
  return user.IsValid() && user == CSteamID::ForUser(user.GetAccountID()) ? user.GetAccountID() : 0;
}

}  // namespace

bool ISteamNetworking::SendP2PPacket(CSteamID remote, const void* data, uint32_t size, EP2PSend sendType,
                                     int channel) {
  HubClient* hub = session_.Hub("SendP2PPacket");
  const uint32_t to = AccountOf(remote);
  if (hub == nullptr || to == 0 || (data == nullptr && size > 0)) {
    return false;
  }
  return hub->SendPacket(to, std::span(static_cast<const unsigned char*>(data), size), sendType, channel);
}

bool ISteamNetworking::IsP2PPacketAvailable(uint32_t* size, int channel) {
  HubClient* hub = session_.Hub("IsP2PPacketAvailable");
  if (hub == nullptr) {
    if (size != nullptr) {
      *size = 0;
    }
    return false;
  }
  return hub->PacketAvailable(channel, size);
}

bool ISteamNetworking::ReadP2PPacket(void* data, uint32_t capacity, uint32_t* size, CSteamID* remote, int channel) {
  if (size != nullptr) {
    *size = 0;
  }
  HubClient* hub = session_.Hub("ReadP2PPacket");
  HubPacket packet;
  if (hub == nullptr || !hub->ReadPacket(channel, packet)) {
    return false;
  }
  const size_t copied = data == nullptr ? 0 : std::min<size_t>(capacity, packet.bytes.size());
  if (copied > 0) {
    std::memcpy(data, packet.bytes.data(), copied);
  }
  if (size != nullptr) {
    *size = static_cast<uint32_t>(copied);
  }
  if (remote != nullptr) {
    *remote = CSteamID::ForUser(packet.from);
  }
  return true;
}

bool ISteamNetworking::AcceptP2PSessionWithUser(CSteamID remote) {
  HubClient* hub = session_.Hub("AcceptP2PSessionWithUser");
  const uint32_t user = AccountOf(remote);
  if (hub == nullptr || user == 0) {
    return false;
  }
  hub->AcceptSession(user);
  return true;
}

bool ISteamNetworking::CloseP2PSessionWithUser(CSteamID remote) {
  HubClient* hub = session_.Hub("CloseP2PSessionWithUser");
  const uint32_t user = AccountOf(remote);
  if (hub == nullptr || user == 0) {
    return false;
  }
  hub->CloseSession(user);
  return true;
}

void ISteamNetworking::OnHubEvent(const HubEvent& event) {
  auto& dispatcher = SteamDispatcher::Instance();
  if (event.kind == HubEvent::Kind::SessionRequest) {
    dispatcher.Post(P2PSessionRequest_t{CSteamID::ForUser(event.user)}, "P2PSessionRequest");
  } else if (event.kind == HubEvent::Kind::PeerLost) {
    dispatcher.Post(P2PSessionConnectFail_t{CSteamID::ForUser(event.user), k_EP2PSessionErrorTimeout},
                    "P2PSessionConnectFail");
  }
}

}  // namespace compat::steam
