// The value types of the stand-in's lobbies and peer-to-peer packets: enums and the callback records the game receives.
#pragma once

#include <cstdint>

#include "compat/steam/SteamTypes.h"

namespace compat::steam {

// Callback families, as Steam numbers them.
inline constexpr int k_iSteamFriendsCallbacks = 300;
inline constexpr int k_iSteamMatchmakingCallbacks = 500;
inline constexpr int k_iSteamNetworkingCallbacks = 1200;

enum ELobbyType : int32_t {
  k_ELobbyTypePrivate = 0,
  k_ELobbyTypeFriendsOnly = 1,
  k_ELobbyTypePublic = 2,
  k_ELobbyTypeInvisible = 3,
};

enum ELobbyComparison : int32_t {
  k_ELobbyComparisonEqualToOrLessThan = -2,
  k_ELobbyComparisonLessThan = -1,
  k_ELobbyComparisonEqual = 0,
  k_ELobbyComparisonGreaterThan = 1,
  k_ELobbyComparisonEqualToOrGreaterThan = 2,
  k_ELobbyComparisonNotEqual = 3,
};

enum EChatEntryType : int32_t {
  k_EChatEntryTypeInvalid = 0,
  k_EChatEntryTypeChatMsg = 1,
};

// The bits of LobbyChatUpdate_t::m_rgfChatMemberStateChange.
enum EChatMemberStateChange : uint32_t {
  k_EChatMemberStateChangeEntered = 0x0001,
  k_EChatMemberStateChangeLeft = 0x0002,
  k_EChatMemberStateChangeDisconnected = 0x0004,
  k_EChatMemberStateChangeKicked = 0x0008,
  k_EChatMemberStateChangeBanned = 0x0010,
};

enum EChatRoomEnterResponse : uint32_t {
  k_EChatRoomEnterResponseSuccess = 1,
  k_EChatRoomEnterResponseDoesntExist = 2,
  k_EChatRoomEnterResponseNotAllowed = 3,
  k_EChatRoomEnterResponseFull = 4,
  k_EChatRoomEnterResponseError = 5,
  k_EChatRoomEnterResponseLimited = 7,  // the user is in as many lobbies as a user may be
};

enum EP2PSend : int32_t {
  k_EP2PSendUnreliable = 0,
  k_EP2PSendUnreliableNoDelay = 1,
  k_EP2PSendReliable = 2,
  k_EP2PSendReliableWithBuffering = 3,
};

enum EP2PSessionError : uint8_t {
  k_EP2PSessionErrorNone = 0,
  k_EP2PSessionErrorNotRunningApp = 1,
  k_EP2PSessionErrorNoRightsToApp = 2,
  k_EP2PSessionErrorDestinationNotLoggedIn = 3,
  k_EP2PSessionErrorTimeout = 4,
};

// The bits of PersonaStateChange_t::m_nChangeFlags.
enum EPersonaChange : int32_t {
  k_EPersonaChangeName = 0x0001,
  k_EPersonaChangeStatus = 0x0002,
};

// A lobby's id: a chat-type Steam id with the lobby instance flag.
inline constexpr uint32_t k_EChatInstanceFlagLobby = 0x40000;
inline constexpr CSteamID LobbySteamID(uint32_t lobbyNumber) {
  return CSteamID(lobbyNumber, k_EChatInstanceFlagLobby, k_EUniversePublic, k_EAccountTypeChat);
}
inline constexpr bool IsLobbySteamID(CSteamID id) {
  return id.IsValid() && id.GetEAccountType() == k_EAccountTypeChat &&
         (id.GetUnAccountInstance() & k_EChatInstanceFlagLobby) != 0;
}

// Someone invited the user to a lobby.
struct LobbyInvite_t {
  static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 3;
  uint64_t m_ulSteamIDUser;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulGameID;
};

// The answer to JoinLobby (and sent after CreateLobby's own answer).
struct LobbyEnter_t {
  static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 4;
  uint64_t m_ulSteamIDLobby;
  uint32_t m_rgfChatPermissions;
  bool m_bLocked;
  uint32_t m_EChatRoomEnterResponse;  // EChatRoomEnterResponse
};

// A lobby's data (member id == lobby id) or a member's data changed.
struct LobbyDataUpdate_t {
  static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 5;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulSteamIDMember;
  uint8_t m_bSuccess;
};

// A member entered, left or was dropped from a lobby the user is in.
struct LobbyChatUpdate_t {
  static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 6;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulSteamIDUserChanged;
  uint64_t m_ulSteamIDMakingChange;
  uint32_t m_rgfChatMemberStateChange;  // EChatMemberStateChange bits
};

// A chat message arrived in a lobby; read it with GetLobbyChatEntry.
struct LobbyChatMsg_t {
  static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 7;
  uint64_t m_ulSteamIDLobby;
  uint64_t m_ulSteamIDUser;
  uint8_t m_eChatEntryType;
  uint32_t m_iChatID;
};

// The answer to RequestLobbyList; read the lobbies with GetLobbyByIndex.
struct LobbyMatchList_t {
  static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 10;
  uint32_t m_nLobbiesMatching;
};

// The answer to CreateLobby.
struct LobbyCreated_t {
  static constexpr int k_iCallback = k_iSteamMatchmakingCallbacks + 13;
  EResult m_eResult;
  uint64_t m_ulSteamIDLobby;
};

// A user's persona (name, status) changed; the stand-in posts it when it learns a name.
struct PersonaStateChange_t {
  static constexpr int k_iCallback = k_iSteamFriendsCallbacks + 4;
  uint64_t m_ulSteamID;
  int32_t m_nChangeFlags;
};

// A user sent the first packet; AcceptP2PSessionWithUser lets their packets be read.
struct P2PSessionRequest_t {
  static constexpr int k_iCallback = k_iSteamNetworkingCallbacks + 2;
  CSteamID m_steamIDRemote;
};

// Packets to or from a user can no longer go (lost connection, user gone).
struct P2PSessionConnectFail_t {
  static constexpr int k_iCallback = k_iSteamNetworkingCallbacks + 3;
  CSteamID m_steamIDRemote;
  uint8_t m_eP2PSessionError;  // EP2PSessionError
};

}  // namespace compat::steam
