// The session's network hook: a peer whose session failed is reported to the lobby owner and dropped.
#include "net/CGameNetExtra.h"

#include "net/CGameNetWork.h"
#include "net/SteamNetPlayer.h"
#include "net/SteamNetSend.h"

CGameNetExtra::CGameNetExtra() {
  SetName("CGameNetExtra");
  SetLevel(SteamNetLogLevel());
}

CGameNetExtra::~CGameNetExtra() = default;

void CGameNetExtra::OnLobbyChatMsg(const CSteamID*, int, const char*, int) {}

void CGameNetExtra::OnP2PSessionConnectFail(const CSteamID* user, uint8_t) {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr || user == nullptr || !session->Matching().IsEntered()) return;
  SteamNetSendExpel(session->OwnerID(), session->CurrentLobbyID(), *user);
  if (SteamNetPlayer* member = session->Lobby().FindMember(*user)) member->SetExpelled(true);
}
