// ENet start-up, timeouts and message sending shared by the hub and its clients.
#include "compat/steam/HubLink.h"

#include "compat/Log.h"

namespace compat::steam::hublink {

bool Start() {
  static const bool started = [] {
    if (enet_initialize() != 0) {
      LogLine("ENet would not start; no hub connections");
      return false;
    }
    return true;
  }();
  return started;
}

bool Resolve(const HubAddress& address, ENetAddress& out) {
  out.port = address.port;
  if (enet_address_set_host(&out, address.host.c_str()) != 0) {
    LogLine("hub address %s does not resolve", address.Text().c_str());
    return false;
  }
  return true;
}

void Tune(ENetPeer* peer) {
  enet_peer_ping_interval(peer, 500);
  enet_peer_timeout(peer, 0, 1500, 4000);
}

bool Send(ENetPeer* peer, const HubMessage& message, bool reliable, bool unsequenced) {
  return SendBytes(peer, EncodeHubMessage(message), reliable, unsequenced);
}

bool SendBytes(ENetPeer* peer, std::span<const unsigned char> bytes, bool reliable, bool unsequenced) {
  enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  if (!reliable && unsequenced) {
    flags |= ENET_PACKET_FLAG_UNSEQUENCED;
  }
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (packet == nullptr) {
    return false;
  }
  if (enet_peer_send(peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

}  // namespace compat::steam::hublink
