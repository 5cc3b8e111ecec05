// SteamNetLobbyExtra: the lobby hook's defaults and its detaching.
#include "net/SteamNetLobbyExtra.h"

#include "net/SteamNetLobby.h"

// Gives the lobby hook defaults that ignore events, so a derived class overrides only what it
// needs. SteamNetLobby::SetExtra links the two, and whichever is destroyed first clears the
// other's pointer.
SteamNetLobbyExtra::SteamNetLobbyExtra() {
  SetName("SteamNetLobbyExtra");
  SetLevel(SteamNetLogLevel());
}

SteamNetLobbyExtra::~SteamNetLobbyExtra() {
  LogLine(ruk::kTrace, "dtor()\n");
  // A lobby that has since taken another hook keeps it.
  if (owner_ != nullptr && owner_->GetExtra() == this) owner_->SetExtra(nullptr);
}

void SteamNetLobbyExtra::OnEnter() {}
void SteamNetLobbyExtra::OnLeave() {}
// SteamNetLobby::OnPoll ignores this result, so it cannot stop the lobby.
int SteamNetLobbyExtra::OnPoll() { return 0; }
// Sends nothing and reports done at once.
int SteamNetLobbyExtra::SendAUID(SteamNetPlayer*) { return ruk::kPollDone; }
void SteamNetLobbyExtra::OnMemberEntered(const CSteamID*, const CSteamID*) {}
void SteamNetLobbyExtra::OnMemberLeft(const CSteamID*, const CSteamID*) {}
void SteamNetLobbyExtra::OnMemberDisconnected(const CSteamID*, const CSteamID*) {}
void SteamNetLobbyExtra::OnMemberKicked(const CSteamID*, const CSteamID*) {}
void SteamNetLobbyExtra::OnMemberBanned(const CSteamID*, const CSteamID*) {}
void SteamNetLobbyExtra::OnMemberStateUnknown(const CSteamID*, const CSteamID*, int) {}
void SteamNetLobbyExtra::OnLobbyDataChanged() {}
void SteamNetLobbyExtra::OnMemberDataChanged(const CSteamID*) {}
