// SteamNetP2P: a channel handler's registration bookkeeping.
#include "net/SteamNetP2P.h"

#include "net/SteamNet.h"

// Ties a channel handler's registration to its lifetime: the destructor clears the channel only
// while the module still lists this very object, so a replacement stays registered.
SteamNetP2P::SteamNetP2P() {
  SetName("SteamNetP2P");
  SetLevel(SteamNetLogLevel());
  LogLine(ruk::kTrace, "ctor()\n");
}

SteamNetP2P::~SteamNetP2P() {
  LogLine(ruk::kTrace, "dtor()\n");
  SteamNet* module = SteamNet::Current();
  if (module != nullptr && module->FindChannel(channel_) == this) module->SetP2PChannel(channel_, nullptr);
}

void SteamNetP2P::OnRecv(const CSteamID*, const void*, uint32_t) {}
