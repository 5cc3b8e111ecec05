// SteamNetMatchingAuto: search, join at random, create when nothing suits.
#include "net/SteamNetMatchingAuto.h"

// Joins a random lobby from a filtered search; an empty search or a failed attempt leads to Retry,
// which creates a lobby instead of searching again.
SteamNetMatchingAuto::SteamNetMatchingAuto() { SetName("SteamNetMatchingAuto"); }

bool SteamNetMatchingAuto::SetSearchFilter() {
  AddCommonFilters();
  Search();
  return true;
}

bool SteamNetMatchingAuto::Retry() {
  Create();
  return true;
}

bool SteamNetMatchingAuto::PickLobby(int count) { return PickRandomLobby(count); }

void SteamNetMatchingAuto::SetLobbyMeta() { WriteCommonMeta(); }
