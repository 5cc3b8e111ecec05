// SteamNetQuery: the network query's addressing and its empty defaults.
#include "net/SteamNetQuery.h"

SteamNetQuery::SteamNetQuery(CSteamID lobby) : lobbyId_(lobby) {
  SetName("SteamNetQuery");
  LogLine(ruk::kTrace, "ctor()\n");
}

SteamNetQuery::~SteamNetQuery() = default;

void SteamNetQuery::SetTarget(CSteamID target) { target_ = target; }

void SteamNetQuery::OnFinalized() {
  if (releaseWhenDone_) Release();
}
