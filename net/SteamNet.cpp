// The session network module; lobbies and peers join it with online play.
#include "net/SteamNet.h"

SteamNet& SteamNet::Instance() {
  static SteamNet module;
  return module;
}

void SteamNet::Initialize() { phase_ = 1; }

void SteamNet::Poll() {}

void SteamNet::Finalize() { phase_ = 0; }
