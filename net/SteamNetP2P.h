// SteamNetP2P: the handler of one peer-to-peer channel, registered with the network module, which hands it every packet read there.
#pragma once

#include <cstdint>

#include "foundation/Core.h"
#include "net/SteamNetUtil.h"

class SteamNetP2P : public ruk::Core {
 public:
  SteamNetP2P();
  // Leaves a null handler under its channel when the module still lists it there.
  ~SteamNetP2P() override;
  SteamNetP2P(const SteamNetP2P&) = delete;
  SteamNetP2P& operator=(const SteamNetP2P&) = delete;

  // One packet of the channel; the bytes are outside input of the given size.
  virtual void OnRecv(const CSteamID* sender, const void* data, uint32_t size);

  int Channel() const { return channel_; }
  // Set by SteamNet::SetP2PChannel.
  void SetChannel(int channel) { channel_ = channel; }

 private:
  int channel_ = 0;
};
