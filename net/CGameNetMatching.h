// CGameNetMatching: the versus matching: a few searches for a lobby with room, then a lobby of its own; entering asks for a slot.
#pragma once

#include <cstdint>

#include "net/SteamNetMatching.h"

inline constexpr const char* kPlayersKey = "Players";

class CGameNetMatching : public SteamNetMatching {
 public:
  // Searches before the matching creates a lobby, the first included.
  static constexpr int kSearches = 5;

  CGameNetMatching();
  ~CGameNetMatching() override;

  int SearchCount() const { return searchCounter_; }

 protected:
  bool SetSearchFilter() override;
  bool Retry() override;
  bool PickLobby(int count) override;
  bool CanRetryEmpty() override { return true; }
  bool CanRetryFailure() override { return true; }
  void SetLobbyMeta() override;
  // Asks the owner for this machine's slot.
  void OnEntered() override;

 private:
  void SearchWithFilters();

  int32_t searchCounter_ = 0;
};
