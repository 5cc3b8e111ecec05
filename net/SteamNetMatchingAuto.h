// SteamNetMatchingAuto: searches for a suitable lobby and joins one at random, else creates one; the lobby module's own matching.
#pragma once

#include "net/SteamNetMatching.h"

class SteamNetMatchingAuto : public SteamNetMatching {
 public:
  SteamNetMatchingAuto();

 protected:
  bool SetSearchFilter() override;
  bool Retry() override;
  bool PickLobby(int count) override;
  bool CanRetryEmpty() override { return true; }
  bool CanRetryFailure() override { return true; }
  void SetLobbyMeta() override;
};
