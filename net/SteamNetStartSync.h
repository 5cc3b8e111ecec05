// SteamNetStartSync: the start moment (packet 7) on the lobby's session clock, a second after the owner sends it.
#pragma once

#include <cstdint>

#include "net/SteamNetProtocol.h"

class SteamNetStartSync : public SteamNetProtocol {
 public:
  SteamNetStartSync();

  static constexpr int64_t kLeadMs = 1000;

  bool OnEncode() override;
  bool OnDecode(const CSteamID* sender, const void* data, uint32_t size) override;
};
