// SteamNetAUID: the AUID table (packet 4): the Steam ID holding each player slot, 0 for a free one.
#pragma once

#include <cstdint>

#include "net/SteamNetProtocol.h"

class SteamNetAUID : public SteamNetProtocol {
 public:
  SteamNetAUID();

  bool OnEncode() override;
  bool OnDecode(const CSteamID* sender, const void* data, uint32_t size) override;

  // Encodes the table and sends it reliably to every member (this machine when
  // includeSelf). False only when it could not be encoded (after the warning
  // "* SteamNetAUID encode failed"); refused sends are not retried.
  static bool Multicast(bool includeSelf);
};
