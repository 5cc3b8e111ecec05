// SteamNetLobbyExtra: the game layer's hook on one lobby, told of entering, leaving, members and lobby data.
#pragma once

#include "foundation/Core.h"
#include "net/SteamNetUtil.h"

class SteamNetLobby;
class SteamNetPlayer;

class SteamNetLobbyExtra : public ruk::Core {
 public:
  SteamNetLobbyExtra();
  // Detaches from the lobby when it still points here; the lobby never deletes an extra.
  ~SteamNetLobbyExtra() override;
  SteamNetLobbyExtra(const SteamNetLobbyExtra&) = delete;
  SteamNetLobbyExtra& operator=(const SteamNetLobbyExtra&) = delete;

  SteamNetLobby* Owner() const { return owner_; }
  // When set, a member does not finish starting until it has an extra of its own.
  bool MembersNeedExtras() const { return membersNeedExtras_; }
  void SetMembersNeedExtras(bool need) { membersNeedExtras_ = need; }

  virtual void OnEnter();
  virtual void OnLeave();
  // Once per running poll; the result is not used.
  virtual int OnPoll();
  // Each poll of a member's start: 0 keeps it waiting, 2 fails it, anything else lets it go on.
  virtual int SendAUID(SteamNetPlayer* member);
  virtual void OnMemberEntered(const CSteamID* user, const CSteamID* reporter);
  virtual void OnMemberLeft(const CSteamID* user, const CSteamID* reporter);
  virtual void OnMemberDisconnected(const CSteamID* user, const CSteamID* reporter);
  virtual void OnMemberKicked(const CSteamID* user, const CSteamID* reporter);
  virtual void OnMemberBanned(const CSteamID* user, const CSteamID* reporter);
  virtual void OnMemberStateUnknown(const CSteamID* user, const CSteamID* reporter, int flags);
  virtual void OnLobbyDataChanged();
  virtual void OnMemberDataChanged(const CSteamID* member);

 private:
  friend class SteamNetLobby;
  SteamNetLobby* owner_ = nullptr;
  bool membersNeedExtras_ = false;
};
