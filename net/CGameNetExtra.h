// CGameNetExtra: the game session's hook on the network module: it ignores lobby chat and reports failed peer sessions.
#pragma once

#include "net/SteamNetExtra.h"

class CGameNetExtra : public SteamNetExtra {
 public:
  CGameNetExtra();
  ~CGameNetExtra() override;

  void OnLobbyChatMsg(const CSteamID* sender, int entryType, const char* text, int length) override;
  // Reports the user to the lobby owner and marks its member expelled.
  void OnP2PSessionConnectFail(const CSteamID* user, uint8_t error) override;
};
