// SteamNetP2PCommon: the channel-0 handler that decodes the lobby membership packets and hands them to lobbies and members.
#pragma once

#include "net/SteamNetCommonPackets.h"
#include "net/SteamNetP2P.h"

class SteamNetP2PCommon : public SteamNetP2P {
 public:
  SteamNetP2PCommon();
  ~SteamNetP2PCommon() override;

  // The one handler of the process.
  static SteamNetP2PCommon& Instance();

  // Ignores an empty packet and an id without a receiver; the rest go to their receiver.
  void OnRecv(const CSteamID* sender, const void* data, uint32_t size) override;

  // The receivers, each checking the packet's size, lobby and sender.
  static void sncp_recv_join_ok(const CSteamID* sender, const void* data, uint32_t size);
  static void sncp_recv_join_ng(const CSteamID* sender, const void* data, uint32_t size);
  static void sncp_recv_leave(const CSteamID* sender, const void* data, uint32_t size);
  static void sncp_recv_heartbeat(const CSteamID* sender, const void* data, uint32_t size);
  static void sncp_recv_expel(const CSteamID* sender, const void* data, uint32_t size);

 private:
  using Receiver = void (*)(const CSteamID*, const void*, uint32_t);
  static const Receiver kReceivers[kSteamNetCommonPacketSlots];
};
