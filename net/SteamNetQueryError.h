// SteamNetQueryError: the error answer to a query (packet 2), reserved: never sent, and ignored when received.
#pragma once

#include <cstdint>

#include "net/SteamNetProtocol.h"

class SteamNetQueryError : public SteamNetProtocol {
 public:
  SteamNetQueryError();

  bool OnDecode(const CSteamID* sender, const void* data, uint32_t size) override;
};
