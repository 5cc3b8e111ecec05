// SteamNetExtra: the game layer's hook on the network module, told of invitations, chat, persona changes and peer sessions.
#pragma once

#include <cstdint>

#include "foundation/Core.h"
#include "net/SteamNetUtil.h"

class SteamNet;

class SteamNetExtra : public ruk::Core {
 public:
  SteamNetExtra();
  // Detaches from the module when the module still points here; the module never deletes an extra.
  ~SteamNetExtra() override;
  SteamNetExtra(const SteamNetExtra&) = delete;
  SteamNetExtra& operator=(const SteamNetExtra&) = delete;

  SteamNet* Owner() const { return owner_; }

  virtual void OnLobbyInvited(const uint64_t* game, const uint64_t* lobby, const uint64_t* user);
  virtual void OnLobbyChatMsg(const CSteamID* sender, int entryType, const char* text, int length);
  // False refuses the peer's session.
  virtual bool OnP2PSessionRequest(const CSteamID* requester);
  virtual void OnPersonaChangeName(const CSteamID* user);
  virtual void OnPersonaChangeStatus(const CSteamID* user);
  virtual void OnPersonaChangeComeOnline(const CSteamID* user);
  virtual void OnPersonaChangeGoneOffline(const CSteamID* user);
  virtual void OnPersonaChangeGamePlayed(const CSteamID* user);
  virtual void OnPersonaChangeGameServer(const CSteamID* user);
  virtual void OnPersonaChangeAvatar(const CSteamID* user);
  virtual void OnPersonaChangeJoinedSource(const CSteamID* user);
  virtual void OnPersonaChangeLeftSource(const CSteamID* user);
  virtual void OnPersonaChangeRelationshipChanged(const CSteamID* user);
  virtual void OnPersonaChangeNameFirstSet(const CSteamID* user);
  virtual void OnPersonaChangeFacebookInfo(const CSteamID* user);
  // The flag bits above 0x800 that remained.
  virtual void OnPersonaChangeUnknown(const CSteamID* user, int flags);
  virtual void OnP2PSessionConnectFail(const CSteamID* user, uint8_t error);

 private:
  friend class SteamNet;
  SteamNet* owner_ = nullptr;
};
