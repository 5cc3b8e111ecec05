// What the hub and its clients share of ENet: start-up, the two channels, the timeouts and sending one message.
#pragma once

#include <cstdint>
#include <span>
#include <enet/enet.h>

#include "compat/steam/HubAddress.h"
#include "compat/steam/HubMessage.h"

namespace compat::steam::hublink {

// Channel 0 carries every reliable message in one order (so a lobby change
// and the packets after it stay in order); channel 1 the unreliable packets.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kUnreliableChannel = 1;
inline constexpr size_t kChannelCount = 2;
// What a client sends when it leaves on purpose.
inline constexpr uint32_t kGoodbye = 1;
// Events taken in per service, so one busy peer cannot keep the caller there.
inline constexpr int kEventsPerService = 4096;

// Once per process; false (with a log line) when ENet cannot start.
bool Start();
// The host's name resolved into `out`; false with a log line when it does not resolve.
bool Resolve(const HubAddress& address, ENetAddress& out);
// Pings every half second and gives up on a silent peer within about four seconds.
void Tune(ENetPeer* peer);
// Queues the message on the peer: reliable ones on channel 0, the rest on 1
// (unsequenced when asked). False when ENet refuses it.
bool Send(ENetPeer* peer, const HubMessage& message, bool reliable, bool unsequenced = false);
// Queues bytes as they are, reliable on channel 0 or unreliable on 1.
bool SendBytes(ENetPeer* peer, std::span<const unsigned char> bytes, bool reliable, bool unsequenced = false);
// Takes in up to kEventsPerService events, waiting at most `waitMs` for the
// first, hands each to `onEvent` (which may destroy the host and set it to
// nullptr: the loop stops there) and flushes what was queued. True when any came.
template <class OnEvent>
bool ServiceHost(ENetHost*& host, uint32_t waitMs, OnEvent&& onEvent) {
  bool moved = false;
  ENetEvent event;
  for (int taken = 0; taken < kEventsPerService && host != nullptr; ++taken) {
    if (enet_host_service(host, &event, taken == 0 ? waitMs : 0) <= 0) {
      break;
    }
    moved = true;
    onEvent(event);
  }
  if (host != nullptr) {
    enet_host_flush(host);
  }
  return moved;
}

// Whether a peer-to-peer send type travels reliably.
inline bool IsReliable(uint8_t sendType) { return sendType == 2 || sendType == 3; }

}  // namespace compat::steam::hublink
