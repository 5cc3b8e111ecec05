// CGameSocketGameChannel: the receiver of game packets on channel 1 or 2, which passes each to its type's handler.
#pragma once

#include <cstdint>

#include "net/SteamNetP2P.h"

class CGameSocketProtocolTable;

class CGameSocketGameChannel : public SteamNetP2P {
 public:
  // The frame of a game packet; longer packets are taken, only these bytes mean anything.
  static constexpr uint32_t kFrameBytes = 24;
  static constexpr uint32_t kTypeOffset = 9;

  explicit CGameSocketGameChannel(CGameSocketProtocolTable* table);
  ~CGameSocketGameChannel() override;

  // Drops, without a line, packets too short, from a sender without a slot, or without a handler.
  void OnRecv(const CSteamID* sender, const void* data, uint32_t size) override;

 private:
  CGameSocketProtocolTable* table_;
};
