// SteamNetMatchingHost: creates a lobby of its own at once and never retries.
#pragma once

#include "net/SteamNetMatching.h"

class SteamNetMatchingHost : public SteamNetMatching {
 public:
  SteamNetMatchingHost();

 protected:
  bool SetSearchFilter() override;
  void SetLobbyMeta() override;
};
