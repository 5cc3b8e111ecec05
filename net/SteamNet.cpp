// The session network module; lobbies and peers join it with online play.
#include "net/SteamNet.h"

SteamNet::SteamNet() {
  SetName("SteamNet");
  LogLine(ruk::kTrace, "ctor()\n");
}

SteamNet::~SteamNet() { LogLine(ruk::kTrace, "dtor()\n"); }

SteamNet& SteamNet::Instance() {
  static SteamNet module;
  return module;
}
