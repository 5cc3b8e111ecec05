// One connection to a hub under one account: lobby requests and their answers, the lobbies it knows, packets per channel.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compat/steam/HubAddress.h"
#include "compat/steam/HubMessage.h"
#include "compat/steam/SteamNetworkTypes.h"

struct _ENetHost;
struct _ENetPeer;

namespace compat::steam {

class Hub;

// A lobby as this client last heard of it: one it is in, or one a list showed.
struct HubLobby {
  uint32_t id = 0;
  uint32_t owner = 0;
  uint32_t memberLimit = 0;
  bool joinable = true;
  ELobbyType type = k_ELobbyTypePublic;
  std::vector<uint32_t> members;  // longest-staying first
  std::map<std::string, std::string, std::less<>> data;
  std::map<uint32_t, std::map<std::string, std::string, std::less<>>> memberData;
};

// A lobby search: every filter must hold; at most `maxResults` lobbies (negative: no bound).
struct HubLobbyQuery {
  std::vector<HubFilter> filters;
  int32_t maxResults = -1;
};

// Something the hub told the client (or the client noticed), in the order it happened.
struct HubEvent {
  enum class Kind : uint8_t {
    LobbyCreated,     // request, lobby (0 when refused), value = EResult
    LobbyList,        // request, lobbies
    LobbyEntered,     // request (0 after a create), lobby, value = EChatRoomEnterResponse
    DataUpdated,      // lobby, user = member (0: the lobby's own data)
    MemberChanged,    // lobby, user = changed, other = making the change, value = EChatMemberStateChange bits
    ChatMessage,      // lobby, user = sender, value = chat id
    PersonaName,      // user, text = the name (new or changed)
    SessionRequest,   // user: a first packet from a user whose session is not accepted
    PeerLost,         // user: a user sharing a lobby lost their connection
    HubLost,          // text = why: the hub went away or refused the connection
  };
  Kind kind = Kind::HubLost;
  uint32_t request = 0;
  uint32_t lobby = 0;
  uint32_t user = 0;
  uint32_t other = 0;
  uint32_t value = 0;
  std::vector<uint32_t> lobbies;
  std::string text;
};

struct HubPacket {
  uint32_t from = 0;
  std::vector<unsigned char> bytes;
};

struct HubChatEntry {
  uint32_t sender = 0;
  std::vector<unsigned char> bytes;
};

// Nothing here waits except Connect. A client is not tied to the process's
// Steam stand-in: tests and tools make several in one process, each under its
// own account. Not thread-safe; one thread drives it.
class HubClient {
 public:
  struct Options {
    uint32_t accountId = 1;
    std::string personaName = "Player";
    // Whether the process's SendP2PPacket faults (late:N, drop:N) shape this
    // client's sends; the stand-in's own client sets it.
    bool applySendFaults = false;
    // Packets kept per channel (and held from strangers); the oldest go first.
    size_t packetBound = 1024;
    // Chat messages kept per lobby for GetLobbyChatEntry.
    size_t chatBound = 256;
  };

  explicit HubClient(Options options);
  HubClient(uint32_t accountId, std::string personaName);
  ~HubClient();
  HubClient(const HubClient&) = delete;
  HubClient& operator=(const HubClient&) = delete;

  // Connects and announces the account; waits at most `waitMs` for the hub's
  // welcome, servicing `alongside` meanwhile (a hub in this same thread).
  // False, with a log line, when the hub is not there or refuses the account.
  bool Connect(const HubAddress& address, uint32_t waitMs = 1000, Hub* alongside = nullptr);
  // Leaves the hub at once; the lobbies, packets and events are forgotten.
  void Disconnect();
  // Welcomed and not lost since.
  bool IsConnected() const { return connected_; }
  uint32_t AccountId() const { return options_.accountId; }
  const std::string& PersonaName() const { return options_.personaName; }

  // Sends what is due and takes in what arrived, waiting at most `waitMs`
  // (0: not at all). True when anything moved.
  bool Service(uint32_t waitMs = 0);
  // One game frame: packets held back by late:N come one frame nearer to going.
  void AdvanceFrame();

  // Requests: a number the answer event carries; 0 (with a log line the first
  // time) without a hub, or when the request is bad.
  uint32_t CreateLobby(ELobbyType type, int maxMembers);
  uint32_t RequestLobbyList(const HubLobbyQuery& query);
  uint32_t JoinLobby(uint32_t lobby);
  // False without a hub or when not a member. The owner-only ones are false
  // when this client does not own the lobby (the hub checks again).
  bool LeaveLobby(uint32_t lobby);
  bool SetLobbyData(uint32_t lobby, std::string_view key, std::string_view value);
  bool DeleteLobbyData(uint32_t lobby, std::string_view key);
  bool SetMemberData(uint32_t lobby, std::string_view key, std::string_view value);
  bool SetMemberLimit(uint32_t lobby, int maxMembers);
  bool SetJoinable(uint32_t lobby, bool joinable);
  bool SetLobbyType(uint32_t lobby, ELobbyType type);
  bool SetLobbyOwner(uint32_t lobby, uint32_t newOwner);
  bool SendChat(uint32_t lobby, std::span<const unsigned char> bytes);

  // A lobby it is in or a list showed; nullptr for any other.
  const HubLobby* Lobby(uint32_t lobby) const;
  bool IsMember(uint32_t lobby) const;
  // The lobbies of the last list answer.
  const std::vector<uint32_t>& LastList() const { return lastList_; }
  // A chat message of a lobby it is in; nullptr when unknown or dropped.
  const HubChatEntry* ChatEntry(uint32_t lobby, uint32_t chatId) const;
  // The name the hub gave for a user (its own for this client's account); "" when it gave none.
  const char* NameOf(uint32_t account) const;

  // A packet to a member of a lobby this client is in, or to itself (kept
  // here, no hub). False without a hub, for a channel outside 0-3, an empty
  // packet or one beyond kHubMaxPacketBytes.
  bool SendPacket(uint32_t to, std::span<const unsigned char> bytes, EP2PSend sendType, int channel);
  // The size of the channel's next readable packet.
  bool PacketAvailable(int channel, uint32_t* size) const;
  bool ReadPacket(int channel, HubPacket& out);
  // Lets a user's packets be read, the held ones first. Sending to a user
  // accepts their session too.
  void AcceptSession(uint32_t user);
  // Forgets the session: the user's next packet asks again.
  void CloseSession(uint32_t user);

  // The events since the last call, oldest first.
  std::vector<HubEvent> TakeEvents();

  // The raw bytes of one message to the hub, as it is (tests of the hub's checks).
  bool SendRawForTest(std::span<const unsigned char> message, bool reliable = true);

 private:
  struct DelayedSend {
    uint32_t framesLeft = 0;
    uint32_t to = 0;
    std::vector<unsigned char> bytes;
    EP2PSend sendType = k_EP2PSendReliable;
    int channel = 0;
  };

  bool Ready(const char* call);
  uint32_t NextRequest();
  bool Send(const HubMessage& message, bool reliable = true, bool unsequenced = false);
  void SendPacketNow(uint32_t to, std::span<const unsigned char> bytes, EP2PSend sendType, int channel);
  bool Owns(uint32_t lobby) const;
  void Receive(std::span<const unsigned char> bytes);
  void Apply(HubMessage& message);
  void TakePacket(uint32_t from, int channel, std::vector<unsigned char> bytes);
  void PushChannel(int channel, HubPacket packet);
  void Lose(const std::string& why);
  void ForgetLobby(uint32_t lobby);
  void Event(HubEvent event) { events_.push_back(std::move(event)); }

  Options options_;
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool warnedOffline_ = false;
  uint32_t lastRequest_ = 0;
  uint64_t dropSeed_ = 0;
  std::map<uint32_t, HubLobby> lobbies_;  // listed and joined
  std::set<uint32_t> joined_;
  std::vector<uint32_t> lastList_;
  std::map<uint32_t, std::map<uint32_t, HubChatEntry>> chats_;
  std::map<uint32_t, std::string> names_;
  std::set<uint32_t> accepted_;
  std::set<uint32_t> asked_;
  std::deque<HubPacket> channels_[kHubChannels];
  // Packets from users not accepted yet, with their channels.
  std::deque<std::pair<int, HubPacket>> held_;
  std::vector<DelayedSend> delayed_;
  std::vector<HubEvent> events_;
};

}  // namespace compat::steam
