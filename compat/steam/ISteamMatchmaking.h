// Lobbies through the hub: search with filters, create, join, leave, lobby data, members, owner, chat.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "compat/steam/HubClient.h"
#include "compat/steam/SteamNetworkTypes.h"
#include "compat/steam/SteamSession.h"

namespace compat::steam {

// Every call goes to the hub the stand-in is connected to; without one the
// asynchronous calls answer k_uAPICallInvalid and the others fail (false, 0,
// an invalid id, ""). Answers and lobby callbacks (LobbyEnter_t,
// LobbyDataUpdate_t, LobbyChatUpdate_t, LobbyChatMsg_t) come inside
// SteamAPI_RunCallbacks. What a member reads (members, owner, data) is the
// hub's last word that has reached this process. Main thread only.
class ISteamMatchmaking {
 public:
  explicit ISteamMatchmaking(SteamSession& session) : session_(session) {}

  // Filters added before RequestLobbyList apply to that one request. Lobbies
  // that are full or that the user is in are never listed.
  void AddRequestLobbyListStringFilter(const char* key, const char* value, ELobbyComparison comparison);
  void AddRequestLobbyListNumericalFilter(const char* key, int value, ELobbyComparison comparison);
  void AddRequestLobbyListResultCountFilter(int maxResults);
  // Answers LobbyMatchList_t.
  SteamAPICall_t RequestLobbyList();
  // A lobby of the last list; an invalid id outside it.
  CSteamID GetLobbyByIndex(int index);

  // Answers LobbyCreated_t, then LobbyEnter_t; the user owns the new lobby.
  SteamAPICall_t CreateLobby(ELobbyType type, int maxMembers);
  // Answers LobbyEnter_t (m_EChatRoomEnterResponse other than success when refused).
  SteamAPICall_t JoinLobby(CSteamID lobby);
  void LeaveLobby(CSteamID lobby);

  int GetNumLobbyMembers(CSteamID lobby);
  CSteamID GetLobbyMemberByIndex(CSteamID lobby, int index);
  CSteamID GetLobbyOwner(CSteamID lobby);
  // The owner hands the lobby to another member.
  bool SetLobbyOwner(CSteamID lobby, CSteamID newOwner);

  // "" when unset. Only the owner writes lobby data.
  const char* GetLobbyData(CSteamID lobby, const char* key);
  bool SetLobbyData(CSteamID lobby, const char* key, const char* value);
  bool DeleteLobbyData(CSteamID lobby, const char* key);
  // A member's own data, readable by every member.
  const char* GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key);
  void SetLobbyMemberData(CSteamID lobby, const char* key, const char* value);

  // The owner only.
  bool SetLobbyMemberLimit(CSteamID lobby, int maxMembers);
  int GetLobbyMemberLimit(CSteamID lobby);
  bool SetLobbyJoinable(CSteamID lobby, bool joinable);
  bool SetLobbyType(CSteamID lobby, ELobbyType type);

  bool SendLobbyChatMsg(CSteamID lobby, const void* data, int size);
  // Copies at most `size` bytes of the message numbered `chatId`; its length,
  // 0 when unknown.
  int GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* sender, void* data, int size, EChatEntryType* type);

  // The stand-in's pump: one event of the hub client as the call results and
  // callbacks it makes. The fault names of the callbacks are their records'
  // names without the "_t" ("LobbyEnter", "LobbyDataUpdate", ...).
  void OnHubEvent(const HubEvent& event);

 private:
  // The hub's lobby number of a lobby id; 0 for any other id.
  static uint32_t LobbyNumber(CSteamID lobby);
  const HubLobby* Known(CSteamID lobby);
  void FailPending();

  SteamSession& session_;
  HubLobbyQuery query_;
  // Hub requests waiting for their answers, and the calls they answer.
  std::map<uint32_t, SteamAPICall_t> creates_;
  std::map<uint32_t, SteamAPICall_t> lists_;
  std::map<uint32_t, SteamAPICall_t> joins_;
};

}  // namespace compat::steam
