// The hub's rules: who a connection is, what a lobby holds and who may change it, and where a packet may go.
#include "compat/steam/Hub.h"

#include <algorithm>
#include <charconv>

#include "compat/Log.h"
#include "compat/steam/HubLink.h"

namespace compat::steam {
namespace {

using Kind = HubMessageType;

// Enough for a LAN party and many test clients; ENet allows at most 4,095.
constexpr size_t kMaxConnections = 1024;
// Keys a lobby and each of its members may hold, and the bytes of all of
// them: a client cannot grow the hub, or a list answer, without bound.
constexpr size_t kMaxLobbyKeys = 256;
constexpr size_t kMaxMemberKeys = 64;
constexpr size_t kMaxLobbyDataBytes = 16 * 1024;
constexpr size_t kMaxMemberDataBytes = 4 * 1024;
// Lobbies in all, and lobbies one account may be a member of at once.
constexpr size_t kMaxLobbies = 4096;
constexpr size_t kMaxLobbiesPerAccount = 8;
// Lobbies one list answers with: unless asked for fewer, and never more.
constexpr size_t kDefaultListResults = 50;
constexpr size_t kMostListResults = 250;

size_t DataBytes(const std::map<std::string, std::string, std::less<>>& values) {
  size_t bytes = 0;
  for (const auto& [key, value] : values) {
    bytes += key.size() + value.size();
  }
  return bytes;
}

bool Compare(int order, int8_t comparison) {
  switch (comparison) {
    case k_ELobbyComparisonEqualToOrLessThan:
      return order <= 0;
    case k_ELobbyComparisonLessThan:
      return order < 0;
    case k_ELobbyComparisonEqual:
      return order == 0;
    case k_ELobbyComparisonGreaterThan:
      return order > 0;
    case k_ELobbyComparisonEqualToOrGreaterThan:
      return order >= 0;
    case k_ELobbyComparisonNotEqual:
      return order != 0;
    default:
      return false;
  }
}

// A lobby value as a whole number; false for anything else.
bool WholeNumber(std::string_view text, int64_t& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool Matches(const std::map<std::string, std::string, std::less<>>& data, const HubFilter& filter) {
  const auto found = data.find(filter.key);
  const std::string_view value = found == data.end() ? std::string_view() : std::string_view(found->second);
  if (filter.numerical == 0) {
    const int order = value.compare(filter.text);
    return Compare(order < 0 ? -1 : (order > 0 ? 1 : 0), filter.comparison);
  }
  int64_t number = 0;
  if (!WholeNumber(value, number)) {
    return false;
  }
  return Compare(number < filter.number ? -1 : (number > filter.number ? 1 : 0), filter.comparison);
}

bool ValidType(uint32_t type) { return type <= k_ELobbyTypeInvisible; }

}  // namespace

Hub::Hub() = default;

Hub::~Hub() { Stop(); }

bool Hub::Listen(const HubAddress& address) {
  Stop();
  ENetAddress bind{};
  if (!hublink::Start() || !hublink::Resolve(address, bind)) {
    return false;
  }
  host_ = enet_host_create(&bind, kMaxConnections, hublink::kChannelCount, 0, 0);
  if (host_ == nullptr) {
    LogLine("hub cannot listen on %s", address.Text().c_str());
    return false;
  }
  return true;
}

uint16_t Hub::Port() const {
  if (host_ == nullptr) {
    return 0;
  }
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) != 0) {
    return host_->address.port;
  }
  return bound.port;
}

void Hub::Stop() {
  if (host_ == nullptr) {
    return;
  }
  for (const auto& entry : connections_) {
    enet_peer_disconnect_now(entry.first, 0);
  }
  enet_host_flush(host_);
  enet_host_destroy(host_);
  host_ = nullptr;
  connections_.clear();
  byAccount_.clear();
  lobbies_.clear();
}

bool Hub::Service(uint32_t waitMs) {
  return hublink::ServiceHost(host_, waitMs, [this](ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        OnConnect(event.peer);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        OnReceive(event.peer, std::span(event.packet->data, event.packet->dataLength));
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        OnGone(event.peer, event.data != hublink::kGoodbye);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  });
}

void Hub::OnConnect(ENetPeer* peer) {
  hublink::Tune(peer);
  connections_[peer] = Connection{peer, 0, {}};
}

void Hub::OnReceive(ENetPeer* peer, std::span<const unsigned char> bytes) {
  const auto found = connections_.find(peer);
  if (found == connections_.end()) {
    return;  // a connection already cut
  }
  Connection& from = found->second;
  HubMessage message;
  std::string problem;
  if (!DecodeHubMessage(bytes, HubSide::Client, message, problem)) {
    LogLine("hub: a message of %zu bytes from account %u dropped: %s", bytes.size(), from.account, problem.c_str());
    return;
  }
  if (from.account == 0 && message.type != Kind::Hello) {
    LogLine("hub: message kind %u from a connection that has not announced its account dropped",
            static_cast<unsigned>(message.type));
    return;
  }
  if (from.account != 0 && message.type == Kind::Hello) {
    LogLine("hub: account %u announced itself again; dropped", from.account);
    return;
  }
  Handle(from, message);
}

void Hub::OnGone(ENetPeer* peer, bool died) {
  const auto found = connections_.find(peer);
  if (found == connections_.end()) {
    return;
  }
  const uint32_t account = found->second.account;
  connections_.erase(found);
  if (account != 0) {
    Drop(account, died);
  }
}

void Hub::Cut(uint32_t account) {
  const auto found = byAccount_.find(account);
  if (found == byAccount_.end()) {
    return;
  }
  ENetPeer* peer = found->second;
  connections_.erase(peer);
  // No word to the peer: to it the hub just goes silent, as with a dead link.
  enet_peer_reset(peer);
  Drop(account, true);
}

void Hub::Drop(uint32_t account, bool died) {
  byAccount_.erase(account);
  // Everyone sharing a lobby hears of the lost link first, then of the departures.
  std::set<uint32_t> told;
  for (const auto& [id, lobby] : lobbies_) {
    if (std::find(lobby.members.begin(), lobby.members.end(), account) == lobby.members.end()) {
      continue;
    }
    for (uint32_t member : lobby.members) {
      if (member != account && told.insert(member).second && died) {
        HubMessage lost;
        lost.type = Kind::PeerLost;
        lost.account = account;
        SendTo(member, lost);
      }
    }
  }
  std::vector<uint32_t> in;
  for (const auto& [id, lobby] : lobbies_) {
    if (std::find(lobby.members.begin(), lobby.members.end(), account) != lobby.members.end()) {
      in.push_back(id);
    }
  }
  for (uint32_t id : in) {
    Leave(account, lobbies_.at(id), died ? k_EChatMemberStateChangeDisconnected : k_EChatMemberStateChangeLeft);
  }
}

void Hub::Handle(Connection& from, HubMessage& message) {
  switch (message.type) {
    case Kind::Hello:
      return Hello(from, message);
    case Kind::CreateLobby:
      return Create(from, message);
    case Kind::ListLobbies:
      return List(from, message);
    case Kind::JoinLobby:
      return Join(from, message);
    case Kind::LeaveLobby:
      if (Lobby* lobby = MemberOf(from, message, "LeaveLobby")) {
        Leave(from.account, *lobby, k_EChatMemberStateChangeLeft);
      }
      return;
    case Kind::SetLobbyData:
    case Kind::SetMemberData:
      return StoreData(from, message);
    case Kind::SetMemberLimit:
    case Kind::SetJoinable:
    case Kind::SetLobbyType:
    case Kind::SetOwner: {
      Lobby* lobby = OwnedBy(from, message, "a lobby setting");
      if (lobby == nullptr) {
        return;
      }
      if (message.type == Kind::SetMemberLimit) {
        if (message.value < 1 || message.value > kHubMaxMembers) {
          LogLine("hub: member limit %u from account %u dropped (1 to %u)", message.value, from.account,
                  kHubMaxMembers);
          return;
        }
        lobby->memberLimit = message.value;
      } else if (message.type == Kind::SetJoinable) {
        lobby->joinable = message.flag != 0;
      } else if (message.type == Kind::SetLobbyType) {
        if (!ValidType(message.kind)) {
          LogLine("hub: lobby type %u from account %u dropped", message.kind, from.account);
          return;
        }
        lobby->type = static_cast<ELobbyType>(message.kind);
      } else {
        if (std::find(lobby->members.begin(), lobby->members.end(), message.account) == lobby->members.end()) {
          LogLine("hub: account %u cannot hand lobby %u to account %u, who is not in it", from.account, lobby->id,
                  message.account);
          return;
        }
        lobby->owner = message.account;
      }
      SendInfo(*lobby);
      SendDataUpdated(*lobby, 0);
      return;
    }
    case Kind::Chat:
      if (Lobby* lobby = MemberOf(from, message, "SendLobbyChatMsg")) {
        if (message.bytes.empty()) {
          LogLine("hub: an empty chat message from account %u dropped", from.account);
          return;
        }
        HubMessage chat;
        chat.type = Kind::ChatMessage;
        chat.lobby = lobby->id;
        chat.account = from.account;
        chat.value = nextChat_++;
        chat.bytes = std::move(message.bytes);
        SendToMembers(*lobby, chat);
      }
      return;
    case Kind::Packet:
      return Relay(from, message);
    default:
      return;  // the reader lets only a client's kinds through
  }
}

void Hub::StoreData(Connection& from, const HubMessage& message) {
  const bool own = message.type == Kind::SetMemberData;
  Lobby* lobby = own ? MemberOf(from, message, "SetLobbyMemberData") : OwnedBy(from, message, "SetLobbyData");
  if (lobby == nullptr) {
    return;
  }
  auto& values = own ? lobby->memberData[from.account] : lobby->data;
  const bool remove = !own && message.flag != 0;
  const size_t most = own ? kMaxMemberKeys : kMaxLobbyKeys;
  if (message.key.empty() || (!remove && values.size() >= most && values.count(message.key) == 0)) {
    LogLine("hub: data from account %u for lobby %u dropped: an empty key or more than %zu keys", from.account,
            lobby->id, most);
    return;
  }
  const size_t mostBytes = own ? kMaxMemberDataBytes : kMaxLobbyDataBytes;
  if (!remove) {
    const auto held = values.find(message.key);
    const size_t before = DataBytes(values) - (held == values.end() ? 0 : held->first.size() + held->second.size());
    if (before + message.key.size() + message.text.size() > mostBytes) {
      LogLine("hub: data from account %u for lobby %u dropped: more than %zu bytes in all", from.account, lobby->id,
              mostBytes);
      return;
    }
  }
  if (remove) {
    values.erase(message.key);
  } else {
    values[message.key] = message.text;
  }
  HubMessage data;
  data.type = Kind::LobbyData;
  data.lobby = lobby->id;
  data.account = own ? from.account : 0;
  data.key = message.key;
  data.text = remove ? std::string() : message.text;
  data.flag = remove ? 1 : 0;
  SendToMembers(*lobby, data);
  SendDataUpdated(*lobby, data.account);
}

void Hub::SendDataUpdated(const Lobby& lobby, uint32_t member) {
  HubMessage updated;
  updated.type = Kind::DataUpdated;
  updated.lobby = lobby.id;
  updated.account = member;
  SendToMembers(lobby, updated);
}

void Hub::Hello(Connection& from, const HubMessage& message) {
  HubMessage answer;
  if (message.account == 0) {
    answer.type = Kind::Refused;
    answer.text = "account 0 is no account";
  } else if (byAccount_.count(message.account) != 0) {
    answer.type = Kind::Refused;
    answer.text = "account " + std::to_string(message.account) + " is connected already";
  }
  if (answer.type == Kind::Refused) {
    LogLine("hub: a connection refused: %s", answer.text.c_str());
    SendToPeer(from.peer, answer);
    enet_peer_disconnect_later(from.peer, 0);
    return;
  }
  from.account = message.account;
  from.name = message.text;
  byAccount_[from.account] = from.peer;
  answer.type = Kind::Welcome;
  answer.account = from.account;
  SendToPeer(from.peer, answer);
}

void Hub::Create(Connection& from, const HubMessage& message) {
  HubMessage answer;
  answer.type = Kind::LobbyCreated;
  answer.request = message.request;
  if (!ValidType(message.kind) || message.value < 1 || message.value > kHubMaxMembers) {
    LogLine("hub: CreateLobby from account %u refused: type %u, member limit %u", from.account, message.kind,
            message.value);
    answer.value = k_EResultInvalidParam;
    SendToPeer(from.peer, answer);
    return;
  }
  if (lobbies_.size() >= kMaxLobbies || LobbiesOf(from.account) >= kMaxLobbiesPerAccount) {
    LogLine("hub: CreateLobby from account %u refused: %zu lobbies in all, %zu of them its own", from.account,
            lobbies_.size(), LobbiesOf(from.account));
    answer.value = k_EResultLimitExceeded;
    SendToPeer(from.peer, answer);
    return;
  }
  Lobby lobby;
  // Numbers wrap after 2^32 lobbies; one still in use is never given again.
  while (nextLobby_ == 0 || lobbies_.count(nextLobby_) != 0) {
    ++nextLobby_;
  }
  lobby.id = nextLobby_++;
  lobby.type = static_cast<ELobbyType>(message.kind);
  lobby.memberLimit = message.value;
  lobby.owner = from.account;
  lobby.members.push_back(from.account);
  const Lobby& made = lobbies_[lobby.id] = std::move(lobby);
  answer.lobby = made.id;
  answer.value = k_EResultOK;
  SendToPeer(from.peer, answer);
  SendLobbyState(from.account, made, true);
  HubMessage entered;
  entered.type = Kind::LobbyEntered;
  entered.lobby = made.id;
  entered.value = k_EChatRoomEnterResponseSuccess;
  SendToPeer(from.peer, entered);
}

size_t Hub::LobbiesOf(uint32_t account) const {
  return static_cast<size_t>(std::count_if(lobbies_.begin(), lobbies_.end(), [account](const auto& item) {
    const auto& members = item.second.members;
    return std::find(members.begin(), members.end(), account) != members.end();
  }));
}

bool Hub::Listed(const Lobby& lobby) const {
  return lobby.type == k_ELobbyTypePublic && lobby.joinable && lobby.members.size() < lobby.memberLimit;
}

void Hub::List(Connection& from, const HubMessage& message) {
  HubMessage answer;
  answer.type = Kind::LobbyList;
  answer.request = message.request;
  const size_t most = message.number < 0 ? kDefaultListResults
                                         : std::min<size_t>(static_cast<size_t>(message.number), kMostListResults);
  for (const auto& [id, lobby] : lobbies_) {
    if (answer.ids.size() >= most) {
      break;
    }
    if (!Listed(lobby) ||
        std::find(lobby.members.begin(), lobby.members.end(), from.account) != lobby.members.end()) {
      continue;
    }
    const auto& data = lobby.data;
    const bool all = std::all_of(message.filters.begin(), message.filters.end(),
                                 [&data](const HubFilter& filter) { return Matches(data, filter); });
    if (all) {
      answer.ids.push_back(id);
    }
  }
  // The lister may read what the lobbies say before joining one.
  for (uint32_t id : answer.ids) {
    SendLobbyState(from.account, lobbies_.at(id), false);
  }
  SendToPeer(from.peer, answer);
}

void Hub::Join(Connection& from, const HubMessage& message) {
  HubMessage answer;
  answer.type = Kind::LobbyEntered;
  answer.request = message.request;
  answer.lobby = message.lobby;
  const auto found = lobbies_.find(message.lobby);
  if (found == lobbies_.end()) {
    answer.value = k_EChatRoomEnterResponseDoesntExist;
  } else {
    Lobby& lobby = found->second;
    const bool already = std::find(lobby.members.begin(), lobby.members.end(), from.account) != lobby.members.end();
    if (already) {
      answer.value = k_EChatRoomEnterResponseSuccess;
    } else if (lobby.members.size() >= lobby.memberLimit) {
      answer.value = k_EChatRoomEnterResponseFull;
    } else if (LobbiesOf(from.account) >= kMaxLobbiesPerAccount) {
      LogLine("hub: JoinLobby from account %u refused: a member of %zu lobbies already", from.account,
              LobbiesOf(from.account));
      answer.value = k_EChatRoomEnterResponseLimited;
    } else if (!lobby.joinable) {
      answer.value = k_EChatRoomEnterResponseNotAllowed;
    } else {
      answer.value = k_EChatRoomEnterResponseSuccess;
      lobby.members.push_back(from.account);
      // Names both ways between the newcomer and those already there.
      HubMessage persona;
      persona.type = Kind::Persona;
      for (uint32_t member : lobby.members) {
        if (member == from.account) {
          continue;
        }
        const auto peer = byAccount_.find(member);
        persona.account = member;
        persona.text = peer == byAccount_.end() ? std::string() : connections_[peer->second].name;
        SendToPeer(from.peer, persona);
      }
      persona.account = from.account;
      persona.text = from.name;
      HubMessage entered;
      entered.type = Kind::MemberChanged;
      entered.lobby = lobby.id;
      entered.account = from.account;
      entered.other = from.account;
      entered.value = k_EChatMemberStateChangeEntered;
      for (uint32_t member : lobby.members) {
        if (member != from.account) {
          SendTo(member, persona);
        }
      }
      SendInfo(lobby);
      for (uint32_t member : lobby.members) {
        if (member != from.account) {
          SendTo(member, entered);
        }
      }
      SendLobbyState(from.account, lobby, true);
    }
  }
  if (answer.value != k_EChatRoomEnterResponseSuccess) {
    LogLine("hub: account %u may not join lobby %u (response %u)", from.account, message.lobby, answer.value);
  }
  SendToPeer(from.peer, answer);
}

void Hub::Leave(uint32_t account, Lobby& lobby, uint32_t why) {
  std::erase(lobby.members, account);
  lobby.memberData.erase(account);
  if (lobby.members.empty()) {
    lobbies_.erase(lobby.id);
    return;
  }
  if (lobby.owner == account) {
    lobby.owner = lobby.members.front();
  }
  SendInfo(lobby);
  HubMessage left;
  left.type = Kind::MemberChanged;
  left.lobby = lobby.id;
  left.account = account;
  left.other = account;
  left.value = why;
  SendToMembers(lobby, left);
}

void Hub::Relay(Connection& from, HubMessage& message) {
  if (message.other != from.account) {
    LogLine("hub: a packet from account %u named account %u its sender; sent as from %u", from.account,
            message.other, from.account);
    message.other = from.account;
  }
  if (message.kind >= kHubChannels || message.flag > k_EP2PSendReliableWithBuffering || message.bytes.empty()) {
    LogLine("hub: a packet from account %u dropped: channel %u, send type %u, %zu bytes", from.account, message.kind,
            message.flag, message.bytes.size());
    return;
  }
  if (message.account == from.account || !Shares(from.account, message.account)) {
    LogLine("hub: a packet from account %u to account %u dropped: they share no lobby", from.account,
            message.account);
    return;
  }
  const bool reliable = hublink::IsReliable(message.flag);
  SendTo(message.account, message, reliable, message.flag == k_EP2PSendUnreliableNoDelay);
}

Hub::Lobby* Hub::MemberOf(const Connection& from, const HubMessage& message, const char* what) {
  const auto found = lobbies_.find(message.lobby);
  if (found == lobbies_.end() || std::find(found->second.members.begin(), found->second.members.end(),
                                           from.account) == found->second.members.end()) {
    LogLine("hub: %s from account %u dropped: not a member of lobby %u", what, from.account, message.lobby);
    return nullptr;
  }
  return &found->second;
}

Hub::Lobby* Hub::OwnedBy(const Connection& from, const HubMessage& message, const char* what) {
  Lobby* lobby = MemberOf(from, message, what);
  if (lobby != nullptr && lobby->owner != from.account) {
    LogLine("hub: %s from account %u dropped: lobby %u is owned by account %u", what, from.account, lobby->id,
            lobby->owner);
    return nullptr;
  }
  return lobby;
}

bool Hub::Shares(uint32_t a, uint32_t b) const {
  return std::any_of(lobbies_.begin(), lobbies_.end(), [&](const auto& entry) {
    const auto& members = entry.second.members;
    return std::find(members.begin(), members.end(), a) != members.end() &&
           std::find(members.begin(), members.end(), b) != members.end();
  });
}

void Hub::SendTo(uint32_t account, const HubMessage& message, bool reliable, bool unsequenced) {
  const auto found = byAccount_.find(account);
  if (found != byAccount_.end()) {
    SendToPeer(found->second, message, reliable, unsequenced);
  }
}

void Hub::SendToPeer(ENetPeer* peer, const HubMessage& message, bool reliable, bool unsequenced) {
  if (!hublink::Send(peer, message, reliable, unsequenced)) {
    LogLine("hub: ENet would not queue a message of kind %u", static_cast<unsigned>(message.type));
  }
}

bool Hub::SendRawForTest(uint32_t account, std::span<const unsigned char> message) {
  const auto found = byAccount_.find(account);
  if (found == byAccount_.end()) {
    return false;
  }
  return hublink::SendBytes(found->second, message, true);
}

void Hub::SendToMembers(const Lobby& lobby, const HubMessage& message) {
  for (uint32_t member : lobby.members) {
    SendTo(member, message);
  }
}

namespace {

// A lobby's settings and members; `fresh` tells the receiver to forget the data it holds of the lobby.
HubMessage InfoOf(const auto& lobby, bool fresh) {
  HubMessage info;
  info.type = Kind::LobbyInfo;
  info.lobby = lobby.id;
  info.other = lobby.owner;
  info.value = lobby.memberLimit;
  info.kind = static_cast<uint8_t>(lobby.type);
  info.flag = static_cast<uint8_t>((lobby.joinable ? kHubInfoJoinable : 0) | (fresh ? kHubInfoFresh : 0));
  info.ids = lobby.members;
  return info;
}

}  // namespace

void Hub::SendInfo(const Lobby& lobby) { SendToMembers(lobby, InfoOf(lobby, false)); }

void Hub::SendLobbyState(uint32_t account, const Lobby& lobby, bool withMemberData) {
  SendTo(account, InfoOf(lobby, true));
  HubMessage data;
  data.type = Kind::LobbyData;
  data.lobby = lobby.id;
  for (const auto& [key, value] : lobby.data) {
    data.key = key;
    data.text = value;
    SendTo(account, data);
  }
  if (!withMemberData) {
    return;
  }
  for (const auto& [member, values] : lobby.memberData) {
    data.account = member;
    for (const auto& [key, value] : values) {
      data.key = key;
      data.text = value;
      SendTo(account, data);
    }
  }
}

}  // namespace compat::steam
