// SteamNetMatchingAutoGuest: searches for a suitable lobby until it finds one to join; never creates one.
#pragma once

#include "net/SteamNetMatchingAuto.h"

class SteamNetMatchingAutoGuest : public SteamNetMatchingAuto {
 public:
  SteamNetMatchingAutoGuest();

 protected:
  // Searches again (within the retry cap).
  bool Retry() override;
};
