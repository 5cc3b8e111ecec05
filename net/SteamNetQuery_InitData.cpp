// The initial-data query: the owner's slot answer is assigned locally; no answer, or no slot, gives the lobby up.
#include "net/SteamNetQuery_InitData.h"

#include "net/CGameNetWork.h"
#include "net/SteamNetProtocol.h"

namespace {
CSteamID SessionLobbyID() {
  CGameNetWork* session = CGameNetWork::Instance();
  return session != nullptr ? session->CurrentLobbyID() : CSteamID();
}
}  // namespace

SteamNetQuery_InitData::SteamNetQuery_InitData() : SteamNetQuery(SessionLobbyID()) {
  SetName("SteamNetQuery_InitData");
  SetToOwner(true);
  SetProtocol(kProtocolInitData);
  // Nobody keeps the query: it goes once it has ended.
  SetReleaseWhenDone(true);
}

SteamNetQuery_InitData::~SteamNetQuery_InitData() = default;

bool SteamNetQuery_InitData::OnReply(ruk::BytesReader& reader) {
  CGameNetWork* session = CGameNetWork::Instance();
  const int auid = reader.Remaining() == 1 ? reader.ReadU8() : kNoSlot;
  if (session == nullptr || auid < 0 || auid >= kPlayerSlots) {
    LogLine(ruk::kWarning, "my AUID is invalid\n");
    return false;
  }
  session->AssignAUID(auid, CGameNetWork::MyID());
  LogLine(ruk::kDebug, "done\n");
  return true;
}

void SteamNetQuery_InitData::GiveUp() {
  LogLine(ruk::kInfo, "not replied\n");
  CGameNetWork* session = CGameNetWork::Instance();
  if (session != nullptr && session->CurrentLobbyID() == LobbyID()) session->Lobby().SetAlert();
}

void SteamNetQuery_InitData::OnErrorReceived() { GiveUp(); }

void SteamNetQuery_InitData::OnCancelled() { GiveUp(); }
