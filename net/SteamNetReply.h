// SteamNetReply: the answer to a query (packet 1): the request's header copied, then the payload; received replies go to the query station.
#pragma once

#include <cstdint>

#include "net/SteamNetProtocol.h"

class SteamNetReply : public SteamNetProtocol {
 public:
  SteamNetReply();

  // The answer to an initial-data request: its 13 header bytes and the AUID.
  bool EncodeInitDataReply(const uint8_t* request, uint8_t auid);
  bool OnDecode(const CSteamID* sender, const void* data, uint32_t size) override;
};
