// SteamNetPlayerExtra: the game layer's hook on one lobby member: heartbeat user data and the member's start, run and end.
#pragma once

#include <cstdint>

#include "foundation/BytesWriter.h"
#include "foundation/Core.h"

class SteamNetPlayer;

class SteamNetPlayerExtra : public ruk::Core {
 public:
  SteamNetPlayerExtra();
  // Detaches from the member when it still points here; the member never deletes an extra.
  ~SteamNetPlayerExtra() override;
  SteamNetPlayerExtra(const SteamNetPlayerExtra&) = delete;
  SteamNetPlayerExtra& operator=(const SteamNetPlayerExtra&) = delete;

  SteamNetPlayer* Owner() const { return owner_; }

  // The member's last start step when members need extras: 0 wait, 2 fail, 3 done.
  virtual int OnStarted();
  // Every running poll; 2 fails the member.
  virtual int OnCheck();
  // Every poll of the member's end: 0 wait, anything else ends it.
  virtual int OnFinalize();
  // The member's start or run failed.
  virtual void OnLost();
  // Appends the user data of a heartbeat about to go to the member.
  virtual void OnSendHeartBeat(ruk::BytesWriter* writer);
  // The user data of a heartbeat from the member; outside input of the given size.
  virtual void OnRecvHeartBeat(const void* data, uint32_t size);

 private:
  friend class SteamNetPlayer;
  SteamNetPlayer* owner_ = nullptr;
};
