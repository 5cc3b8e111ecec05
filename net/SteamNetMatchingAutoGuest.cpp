// SteamNetMatchingAutoGuest: every retry searches again.
#include "net/SteamNetMatchingAutoGuest.h"

SteamNetMatchingAutoGuest::SteamNetMatchingAutoGuest() { SetName("SteamNetMatchingAutoGuest"); }

bool SteamNetMatchingAutoGuest::Retry() { return SetSearchFilter(); }
