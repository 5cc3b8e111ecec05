// SteamNetInitData: the initial-data request (packet 3) by which a guest asks the lobby owner for its player slot.
#pragma once

#include <cstdint>

#include "net/SteamNetProtocol.h"

class SteamNetInitData : public SteamNetProtocol {
 public:
  SteamNetInitData();

  bool OnDecode(const CSteamID* sender, const void* data, uint32_t size) override;
};
