// Lobbies through the hub; until a hub is reachable every call fails.
#include "compat/steam/ISteamMatchmaking.h"

namespace compat::steam {

void ISteamMatchmaking::AddRequestLobbyListStringFilter(const char*, const char*, ELobbyComparison) {}
void ISteamMatchmaking::AddRequestLobbyListNumericalFilter(const char*, int, ELobbyComparison) {}
void ISteamMatchmaking::AddRequestLobbyListResultCountFilter(int) {}
SteamAPICall_t ISteamMatchmaking::RequestLobbyList() { return k_uAPICallInvalid; }
CSteamID ISteamMatchmaking::GetLobbyByIndex(int) { return CSteamID(); }
SteamAPICall_t ISteamMatchmaking::CreateLobby(ELobbyType, int) { return k_uAPICallInvalid; }
SteamAPICall_t ISteamMatchmaking::JoinLobby(CSteamID) { return k_uAPICallInvalid; }
void ISteamMatchmaking::LeaveLobby(CSteamID) {}
int ISteamMatchmaking::GetNumLobbyMembers(CSteamID) { return 0; }
CSteamID ISteamMatchmaking::GetLobbyMemberByIndex(CSteamID, int) { return CSteamID(); }
CSteamID ISteamMatchmaking::GetLobbyOwner(CSteamID) { return CSteamID(); }
bool ISteamMatchmaking::SetLobbyOwner(CSteamID, CSteamID) { return false; }
const char* ISteamMatchmaking::GetLobbyData(CSteamID, const char*) { return ""; }
bool ISteamMatchmaking::SetLobbyData(CSteamID, const char*, const char*) { return false; }
bool ISteamMatchmaking::DeleteLobbyData(CSteamID, const char*) { return false; }
const char* ISteamMatchmaking::GetLobbyMemberData(CSteamID, CSteamID, const char*) { return ""; }
void ISteamMatchmaking::SetLobbyMemberData(CSteamID, const char*, const char*) {}
bool ISteamMatchmaking::SetLobbyMemberLimit(CSteamID, int) { return false; }
int ISteamMatchmaking::GetLobbyMemberLimit(CSteamID) { return 0; }
bool ISteamMatchmaking::SetLobbyJoinable(CSteamID, bool) { return false; }
bool ISteamMatchmaking::SetLobbyType(CSteamID, ELobbyType) { return false; }
bool ISteamMatchmaking::SendLobbyChatMsg(CSteamID, const void*, int) { return false; }
int ISteamMatchmaking::GetLobbyChatEntry(CSteamID, int, CSteamID*, void*, int, EChatEntryType*) { return 0; }

}  // namespace compat::steam
