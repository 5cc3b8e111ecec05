// SteamNetFixedRule: the confirmed rule (packet 6) with the seed from which every member takes the same start points.
#pragma once

#include <cstdint>

#include "net/SteamNetProtocol.h"

class SteamNetFixedRule : public SteamNetProtocol {
 public:
  SteamNetFixedRule();

  bool OnEncode() override;
  bool OnDecode(const CSteamID* sender, const void* data, uint32_t size) override;
};
