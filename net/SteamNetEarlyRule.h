// SteamNetEarlyRule: the rule preview (packet 5) the owner sends while the rule is being chosen.
#pragma once

#include <cstdint>

#include "net/SteamNetProtocol.h"

class SteamNetEarlyRule : public SteamNetProtocol {
 public:
  SteamNetEarlyRule();

  bool OnEncode() override;
  bool OnDecode(const CSteamID* sender, const void* data, uint32_t size) override;
};
