// SteamNet: the session network module that the shell starts, polls every frame and winds down at shutdown.
#pragma once

#include "foundation/Module.h"

class SteamNet : public ruk::Module {
 public:
  SteamNet();
  ~SteamNet() override;

  // The module of the process.
  static SteamNet& Instance();

  // True when the module is idle and no lobby remains.
  bool IsStopped() const { return Phase() == ruk::kPhaseIdle && lobbyCount_ <= 0; }
  int LobbyCount() const { return lobbyCount_; }

 private:
  int lobbyCount_ = 0;
};
