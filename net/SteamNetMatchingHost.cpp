// SteamNetMatchingHost: creation at once, no retry.
#include "net/SteamNetMatchingHost.h"

SteamNetMatchingHost::SteamNetMatchingHost() { SetName("SteamNetMatchingHost"); }

bool SteamNetMatchingHost::SetSearchFilter() {
  Create();
  return true;
}

void SteamNetMatchingHost::SetLobbyMeta() { WriteCommonMeta(); }
