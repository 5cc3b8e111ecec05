// SteamNetExtra: the module hook's defaults and its detaching.
#include "net/SteamNetExtra.h"

#include "net/SteamNet.h"

// Supplies a default body for each event hook, so a derived class overrides just the events it
// needs. The notifications do nothing and the session question answers yes. A new hook has no
// owner, and the destructor undoes the link between module and hook if it still stands.
SteamNetExtra::SteamNetExtra() {
  SetName("SteamNetExtra");
  SetLevel(SteamNetLogLevel());
}

SteamNetExtra::~SteamNetExtra() {
  LogLine(ruk::kTrace, "dtor()\n");
  // The GetExtra test matters when the module has since been given another hook: without it,
  // destroying the old hook would detach its replacement.
  if (owner_ != nullptr && owner_->GetExtra() == this) owner_->SetExtra(nullptr);
}

void SteamNetExtra::OnLobbyInvited(const uint64_t*, const uint64_t*, const uint64_t*) {}
void SteamNetExtra::OnLobbyChatMsg(const CSteamID*, int, const char*, int) {}
// Accepts by default, so a game that wants to turn peers away must override this.
bool SteamNetExtra::OnP2PSessionRequest(const CSteamID*) { return true; }
void SteamNetExtra::OnPersonaChangeName(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeStatus(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeComeOnline(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeGoneOffline(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeGamePlayed(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeGameServer(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeAvatar(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeJoinedSource(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeLeftSource(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeRelationshipChanged(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeNameFirstSet(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeFacebookInfo(const CSteamID*) {}
void SteamNetExtra::OnPersonaChangeUnknown(const CSteamID*, int) {}
void SteamNetExtra::OnP2PSessionConnectFail(const CSteamID*, uint8_t) {}
