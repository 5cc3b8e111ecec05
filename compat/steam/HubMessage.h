// The hub's wire messages, both directions: their kinds, one record that holds any of them, and their bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace compat::steam {

// The first byte of every message. Which fields of HubMessage a kind carries
// is written beside it; every other field stays zero or empty.
enum class HubMessageType : uint8_t {
  // A client to the hub.
  Hello = 1,           // account, text = persona name; the first message of every connection
  CreateLobby = 2,     // request, kind = ELobbyType, value = member limit
  ListLobbies = 3,     // request, filters, number = most results (negative: no bound)
  JoinLobby = 4,       // request, lobby
  LeaveLobby = 5,      // lobby
  SetLobbyData = 6,    // lobby, key, text = value, flag = 1 to delete the key
  SetMemberData = 7,   // lobby, key, text = value
  SetMemberLimit = 8,  // lobby, value
  SetJoinable = 9,     // lobby, flag
  SetLobbyType = 10,   // lobby, kind = ELobbyType
  SetOwner = 11,       // lobby, account = the new owner
  Chat = 12,           // lobby, bytes
  // Both ways: account = the receiver, other = the sender (the hub writes
  // it), kind = channel 0-3, flag = EP2PSend, bytes.
  Packet = 13,
  // The hub to a client.
  Welcome = 64,        // account = the account the connection is bound to
  Refused = 65,        // text = why; the hub closes the connection after it
  LobbyCreated = 66,   // request, lobby (0 when refused), value = EResult
  LobbyList = 67,      // request, ids = the lobbies, best first
  LobbyEntered = 68,   // request (0 when not asked for), lobby, value = EChatRoomEnterResponse
  LobbyInfo = 69,      // lobby, other = owner, value = member limit, kind = ELobbyType, flag = kHubInfo... bits, ids = members, longest-staying first
  LobbyData = 70,      // lobby, account = member (0: the lobby's own data), key, text = value, flag = 1 when deleted
  DataUpdated = 71,    // lobby, account = member (0: the lobby's own data)
  MemberChanged = 72,  // lobby, account = the user changed, other = the user making the change, value = EChatMemberStateChange bits
  ChatMessage = 73,    // lobby, account = sender, value = chat id, bytes
  Persona = 74,        // account, text = persona name
  PeerLost = 75,       // account = a user sharing a lobby whose connection died
};

// The bits of a LobbyInfo's flag.
inline constexpr uint8_t kHubInfoJoinable = 0x01;
inline constexpr uint8_t kHubInfoFresh = 0x02;  // forget the data held of the lobby: all of it follows

// Bounds of every field; a message beyond any of them is refused whole.
inline constexpr size_t kHubMaxNameBytes = 128;
inline constexpr size_t kHubMaxKeyBytes = 255;
inline constexpr size_t kHubMaxValueBytes = 8192;
inline constexpr size_t kHubMaxFilters = 32;
inline constexpr size_t kHubMaxIds = 1024;
inline constexpr size_t kHubMaxPacketBytes = 16 * 1024;
inline constexpr size_t kHubMaxChatBytes = 4096;
inline constexpr int kHubChannels = 4;
inline constexpr uint32_t kHubMaxMembers = 250;

// One filter of a lobby search: a string (kind 0) or a number (kind 1)
// compared with ELobbyComparison.
struct HubFilter {
  uint8_t numerical = 0;
  int8_t comparison = 0;
  std::string key;
  std::string text;
  int32_t number = 0;
  friend bool operator==(const HubFilter&, const HubFilter&) = default;
};

struct HubMessage {
  HubMessageType type = HubMessageType::Hello;
  uint32_t request = 0;
  uint32_t lobby = 0;
  uint32_t account = 0;
  uint32_t other = 0;
  uint32_t value = 0;
  int32_t number = 0;
  uint8_t kind = 0;
  uint8_t flag = 0;
  std::string key;
  std::string text;
  std::vector<uint32_t> ids;
  std::vector<HubFilter> filters;
  std::vector<unsigned char> bytes;
  friend bool operator==(const HubMessage&, const HubMessage&) = default;
};

// Who sent a message: the hub reads only what clients send and clients only what the hub sends.
enum class HubSide : uint8_t { Client, Hub };

// The message's bytes (little-endian numbers, texts and byte runs behind
// their lengths). The bounds above are not checked here: the writer of a
// message is trusted to keep them, the reader never.
std::vector<unsigned char> EncodeHubMessage(const HubMessage& message);

// Reads one message sent by `from`; false with `problem` set for a kind that
// side does not send, a field beyond its bound, a byte short or one left over.
bool DecodeHubMessage(std::span<const unsigned char> bytes, HubSide from, HubMessage& out, std::string& problem);

}  // namespace compat::steam
