// SteamNet: the session network module that the shell starts, polls every frame and winds down at shutdown.
#pragma once

class SteamNet {
 public:
  // The module; it exists before the program's entry.
  static SteamNet& Instance();

  // Starts the module (the shell passes no user data).
  void Initialize();
  // One step of the module's work, right after the platform callbacks.
  void Poll();
  // Asks the module to wind down; poll until IsStopped.
  void Finalize();
  // True when the module is idle and no lobby remains.
  bool IsStopped() const { return phase_ == 0 && lobbyCount_ <= 0; }

  int Phase() const { return phase_; }
  int LobbyCount() const { return lobbyCount_; }

 private:
  int phase_ = 0;
  int lobbyCount_ = 0;
};
