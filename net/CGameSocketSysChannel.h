// CGameSocketSysChannel: the receiver of channel 3, which hands each session-protocol packet to the class its first byte names.
#pragma once

#include <cstdint>

#include "net/SteamNetP2P.h"

class CGameSocketSysChannel : public SteamNetP2P {
 public:
  CGameSocketSysChannel();
  ~CGameSocketSysChannel() override;

  void OnRecv(const CSteamID* sender, const void* data, uint32_t size) override;
};
