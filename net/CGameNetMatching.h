// CGameNetMatching: the versus matching: a few searches for a lobby with room, then a lobby of its own; entering asks for a slot.
#pragma once

#include <cstdint>

#include "net/SteamNetMatchingAuto.h"

inline constexpr const char* kPlayersKey = "Players";

// Picks among found lobbies as the automatic matching does.
class CGameNetMatching : public SteamNetMatchingAuto {
 public:
  // Searches before the matching creates a lobby, the first included.
  static constexpr int kSearches = 5;

  CGameNetMatching();
  ~CGameNetMatching() override;

  int SearchCount() const { return searchCounter_; }

 protected:
  bool SetSearchFilter() override;
  bool Retry() override;
  void SetLobbyMeta() override;
  // Asks the owner for this machine's slot.
  void OnEntered() override;

 private:
  void SearchWithFilters();

  int32_t searchCounter_ = 0;
};
